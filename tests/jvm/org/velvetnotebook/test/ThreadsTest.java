package org.velvetnotebook.test;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import org.velvetnotebook.engine.NativeGame;

/**
 * libvelvetnotebook.so called from two threads at once: before a game runs, both call freely and
 * each call either goes through or is refused; once the main thread has started a game, every call
 * of a second thread is refused while the main thread plays, starts the game again and plays on.
 * The race detector's build runs this in an instrumented process, where any unsynchronised access
 * of the library's state by the two threads is a failure.
 *
 * <p>Arguments: the asset pack, a scratch folder.
 */
public final class ThreadsTest {
    private static final int ROUNDS = 400;

    public static void main(String[] args) throws Exception {
        if (args.length != 2) throw new IllegalArgumentException("two arguments, see the class comment");
        String assets = args[0];
        Path scratch = Files.createDirectories(Path.of(args[1]));
        String writable = Files.createDirectories(scratch.resolve("threads")).toString();
        bothThreadsBeforeAGame();
        aSecondThreadWhileTheGameRuns(assets, writable);
        System.out.println("ThreadsTest passed");
    }

    /** Runs `body` on a second thread from the moment this thread says go; the failure, if any. */
    private static Thread second(CountDownLatch go, AtomicReference<Throwable> failure, Runnable body) {
        Thread thread = new Thread(() -> {
            try {
                go.await();
                body.run();
            } catch (Throwable t) {
                failure.compareAndSet(null, t);
            }
        }, "second");
        thread.start();
        return thread;
    }

    /** A call that may be turned away with IllegalStateException and nothing else. */
    private static void refusedOrDone(Runnable call) {
        try {
            call.run();
        } catch (IllegalStateException expected) {
            // no game yet, or the other thread holds the library
        }
    }

    static void bothThreadsBeforeAGame() throws Exception {
        CountDownLatch go = new CountDownLatch(1);
        AtomicReference<Throwable> failure = new AtomicReference<>();
        Runnable calls = () -> {
            for (int i = 0; i < ROUNDS; i++) {
                refusedOrDone(() -> NativeGame.setAudioPlayer(null));
                refusedOrDone(NativeGame::enterBackground);
                refusedOrDone(NativeGame::enterForeground);
                refusedOrDone(() -> NativeGame.frame(ScriptMirror.FRAME));
                refusedOrDone(NativeGame::sceneName);
                refusedOrDone(() -> NativeGame.touchBegan(1, 10, 10));
            }
        };
        Thread other = second(go, failure, calls);
        go.countDown();
        calls.run();
        other.join();
        if (failure.get() != null) throw new AssertionError("a call before any game", failure.get());
    }

    static void aSecondThreadWhileTheGameRuns(String assets, String writable) throws Exception {
        NativeGame.start(768, 1024, assets, writable, 1);
        CountDownLatch go = new CountDownLatch(1);
        AtomicBoolean playing = new AtomicBoolean(true);
        AtomicInteger refused = new AtomicInteger();
        AtomicReference<Throwable> failure = new AtomicReference<>();
        List<Runnable> calls = new ArrayList<>(List.of(
                () -> NativeGame.frame(ScriptMirror.FRAME),
                () -> NativeGame.touchBegan(9, 100, 100),
                () -> NativeGame.touchMoved(9, 110, 100),
                () -> NativeGame.keyReleased(NativeGame.KEY_BACK),
                NativeGame::enterBackground,
                NativeGame::sceneName,
                NativeGame::frameWidth,
                () -> NativeGame.readFrame(new int[4]),
                () -> NativeGame.setAudioPlayer(null),
                () -> NativeGame.start(768, 1024, assets, writable, 2)));
        Thread other = second(go, failure, () -> {
            while (playing.get()) {
                for (Runnable call : calls) {
                    try {
                        call.run();
                        throw new AssertionError("a call from a second thread went through");
                    } catch (IllegalStateException expected) {
                        refused.incrementAndGet();
                    }
                }
            }
        });
        go.countDown();
        ScriptMirror play = new ScriptMirror();
        for (int round = 0; round < 3; round++) {
            play.tap(384, 512);
            play.frames(30);
            NativeGame.start(768, 1024, assets, writable, round);
            check("LoadingScreen".equals(NativeGame.sceneName()), "the game starts again on this thread");
        }
        play.frames(30);
        playing.set(false);
        other.join();
        if (failure.get() != null) throw new AssertionError("the second thread", failure.get());
        check(refused.get() >= calls.size(), "the second thread was turned away: " + refused.get());
    }

    static void check(boolean condition, String what) {
        if (!condition) throw new AssertionError(what);
    }
}
