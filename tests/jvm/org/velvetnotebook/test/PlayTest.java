package org.velvetnotebook.test;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.IntBuffer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.atomic.AtomicReference;
import java.util.stream.Stream;
import javax.imageio.ImageIO;
import org.velvetnotebook.engine.AudioPlayer;
import org.velvetnotebook.engine.EngineActivity;
import org.velvetnotebook.engine.NativeGame;

/**
 * libvelvetnotebook.so on a real JVM: wrong calls first, then the start-up played through the
 * native methods to a level, with the host calls and sounds recorded on the Java side, and a frame
 * read back compared with the headless runner's capture of the same input.
 *
 * <p>Arguments: the asset pack, the headless runner, a scratch folder, the ad-unit identifier, the
 * title, the store link.
 */
public final class PlayTest {
    private final Path assets;
    private final Path runner;
    private final Path scratch;
    private final String adUnit;
    private final String title;
    private final String storeLink;
    private final List<List<String>> hostCalls = new ArrayList<>();
    private final List<String> sounds = new ArrayList<>();

    private PlayTest(String[] args) {
        assets = Path.of(args[0]);
        runner = Path.of(args[1]);
        scratch = Path.of(args[2]);
        adUnit = args[3];
        title = args[4];
        storeLink = args[5];
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 6) throw new IllegalArgumentException("six arguments, see the class comment");
        PlayTest test = new PlayTest(args);
        test.freshScratchFolder();
        test.wrongCallsBeforeStart();
        test.loadingTwice();
        test.playStartUpToALevel();
        test.wrongCallsWhileRunning();
        test.startingAgainBeginsAnew();
        System.out.println("PlayTest passed");
    }

    void freshScratchFolder() throws IOException {
        if (Files.exists(scratch)) {
            try (Stream<Path> all = Files.walk(scratch)) {
                for (Path p : (Iterable<Path>) all.sorted(Comparator.reverseOrder())::iterator) Files.delete(p);
            }
        }
        Files.createDirectories(scratch);
    }

    static void check(boolean condition, String what) {
        if (!condition) throw new AssertionError(what);
    }

    static void expectThrows(Class<? extends Throwable> type, String what, Runnable call) {
        try {
            call.run();
        } catch (Throwable t) {
            if (type.isInstance(t)) return;
            throw new AssertionError(what + ": threw " + t + " instead of " + type.getSimpleName(), t);
        }
        throw new AssertionError(what + ": threw nothing, expected " + type.getSimpleName());
    }

    void wrongCallsBeforeStart() {
        expectThrows(IllegalStateException.class, "frame", () -> NativeGame.frame(ScriptMirror.FRAME));
        expectThrows(IllegalStateException.class, "touch", () -> NativeGame.touchBegan(1, 10, 10));
        expectThrows(IllegalStateException.class, "touch", () -> NativeGame.touchCancelled(1, 10, 10));
        expectThrows(IllegalStateException.class, "key", () -> NativeGame.keyReleased(NativeGame.KEY_BACK));
        expectThrows(IllegalStateException.class, "frame size", NativeGame::frameWidth);
        expectThrows(IllegalStateException.class, "scene", NativeGame::sceneName);
        expectThrows(IllegalStateException.class, "pixels", () -> NativeGame.readFrame(new int[16]));
        expectThrows(IllegalStateException.class, "buffer",
                () -> NativeGame.readFrame(ByteBuffer.allocateDirect(64)));
        // The lifecycle may be reported at any time; with no game there is nothing to do.
        NativeGame.enterBackground();
        NativeGame.enterForeground();
        NativeGame.setAudioPlayer(null);

        String folder = assets.toString();
        String writable = scratch.resolve("unused").toString();
        expectThrows(NullPointerException.class, "no assets", () -> NativeGame.start(768, 1024, null, writable, 1));
        expectThrows(NullPointerException.class, "no writable", () -> NativeGame.start(768, 1024, folder, null, 1));
        for (int[] size : new int[][] {{0, 1024}, {768, -1}, {100000, 1024}, {768, Integer.MIN_VALUE}}) {
            expectThrows(IllegalArgumentException.class, "size " + Arrays.toString(size),
                    () -> NativeGame.start(size[0], size[1], folder, writable, 1));
        }
        // Folders the game cannot play from or save into are refused, as the runners refuse them.
        Path empty = scratch.resolve("empty assets");
        Path plainFile = scratch.resolve("plain file");
        try {
            Files.createDirectories(empty);
            Files.writeString(plainFile, "x");
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
        String[][] folders = {
            {"/nonexistent", writable, "does not exist"},
            {empty.toString(), writable, "is empty"},
            {folder, plainFile.resolve("inside").toString(), "cannot be used"},
            {folder + "\0/elsewhere", writable, "NUL"},
            {folder, writable + "\0/elsewhere", "NUL"},
        };
        for (String[] f : folders) {
            try {
                NativeGame.start(768, 1024, f[0], f[1], 1);
                throw new AssertionError("start with " + Arrays.toString(f) + " threw nothing");
            } catch (IllegalArgumentException e) {
                check(e.getMessage().contains(f[2]), "the reason is given: " + e.getMessage());
            }
        }
        // A failed start leaves no game behind.
        expectThrows(IllegalStateException.class, "frame after a failed start",
                () -> NativeGame.frame(ScriptMirror.FRAME));
    }

    void loadingTwice() throws Exception {
        // Again in the same class loader: nothing happens.
        System.loadLibrary("velvetnotebook");
        // From another class loader the JVM refuses the library the first one holds.
        URL classes = NativeGame.class.getProtectionDomain().getCodeSource().getLocation();
        try (URLClassLoader other = new URLClassLoader(new URL[] {classes}, ClassLoader.getPlatformClassLoader())) {
            Class<?> second = Class.forName("org.velvetnotebook.engine.NativeGame", false, other);
            check(second != NativeGame.class, "the second loader has its own class");
            expectThrows(LinkageError.class, "loading in a second class loader",
                    () -> {
                        try {
                            Class.forName(second.getName(), true, other);
                        } catch (ClassNotFoundException e) {
                            throw new IllegalStateException(e);
                        }
                    });
        }
    }

    private void record(String method, String[] args) {
        List<String> call = new ArrayList<>();
        call.add(method);
        call.addAll(Arrays.asList(args));
        hostCalls.add(call);
    }

    private void startRecording(Path writable) {
        hostCalls.clear();
        sounds.clear();
        EngineActivity.setHostListener(this::record);
        NativeGame.setAudioPlayer(new AudioPlayer() {
            public void playMusic(String file, boolean loop) { sounds.add("music " + file + " " + loop); }
            public void setMusicVolume(float volume) { sounds.add("volume " + volume); }
            public void pauseMusic() { sounds.add("pause"); }
            public void resumeMusic() { sounds.add("resume"); }
            public void stopMusic() { sounds.add("stop"); }
            public void playEffect(String file) { sounds.add("effect " + file); }
            public void stopAllEffects() { sounds.add("stopAll"); }
        });
        NativeGame.start(768, 1024, assets.toString(), writable.toString(), 1);
    }

    static void expectScene(String name) {
        String running = NativeGame.sceneName();
        check(name.equals(running), "the running scene is " + running + ", expected " + name);
    }

    static int[] readFrame() {
        int[] pixels = new int[NativeGame.frameWidth() * NativeGame.frameHeight()];
        NativeGame.readFrame(pixels);
        return pixels;
    }

    void playStartUpToALevel() throws Exception {
        // Folder names cross into the library as UTF-16 and come back in the Share path.
        Path writable = Files.createDirectories(scratch.resolve("writable caf\u00e9 \u270f \ud83c\udf80"));
        startRecording(writable);
        ScriptMirror play = new ScriptMirror();
        expectScene("LoadingScreen");
        play.waitSeconds(11.5);
        expectScene("HelloWorld");
        check(sounds.contains("music " + assets.resolve("BG_Sound.mp3") + " true"),
                "the main menu's music plays from the asset pack: " + sounds);
        check(sounds.contains("volume 0.3"), "the music's volume is 0.3: " + sounds);

        backgroundStopsTheFrameLoopAndTheMusic();

        // The key onto the padlock opens the diary; the writing page is skipped.
        play.drag(253, 275, 485, 350, 1.0, 20);
        play.waitSeconds(4.5);
        expectScene("WrittingPage");
        play.tap(685, 870);
        play.waitSeconds(0.5);
        expectScene("LevelScreen");
        play.waitSeconds(1);

        int[] levelMap = readFrame();
        ByteBuffer direct = ByteBuffer.allocateDirect(levelMap.length * 4).order(ByteOrder.nativeOrder());
        NativeGame.readFrame(direct);
        int[] fromBuffer = new int[levelMap.length];
        IntBuffer ints = direct.asIntBuffer();
        ints.get(fromBuffer);
        check(Arrays.equals(levelMap, fromBuffer), "the direct buffer holds the same frame as the array");
        Map<String, int[]> frames = new LinkedHashMap<>();
        frames.put(play.capture(scratch.resolve("jvm-level-map.png")), levelMap);

        // The knitting level's button asks for the advert first; its burst of particles is drawn
        // from the seeded random numbers.
        hostCalls.clear();
        play.tap(140, 590);
        check(hostCalls.contains(List.of("openURL", adUnit)), "the advert request reached openURL: " + hostCalls);
        play.waitSeconds(0.2);
        frames.put(play.capture(scratch.resolve("jvm-level-map-burst.png")), readFrame());
        sameAsTheHeadlessRunner(play.lines(), frames);
        play.waitSeconds(1.4);
        expectScene("LoadingScreen");        play.waitSeconds(11);
        expectScene("KneetingSelection");

        // The second thing, its third pattern, and the knitting level.
        play.waitSeconds(0.7);
        play.tap(711, 450);
        play.waitSeconds(1.1);
        play.tap(390, 450);
        play.waitSeconds(1.6);
        expectScene("PaternSelection");
        play.tap(618, 132);
        play.waitSeconds(1.1);
        play.tap(710, 850);
        play.waitSeconds(1.6);
        expectScene("Level1Kneeting");

        // A snapshot, then share from its preview: the file's full path reaches Share.
        // The file is written in the background while frames go on, and its preview half a second
        // later reads it. Virtual time runs far faster than the writing, so the test waits for the
        // file as a player's half second would.
        hostCalls.clear();
        Path snapshot = writable.resolve("screenshot1.png");
        play.tap(55, 780);
        play.waitSeconds(0.1);
        for (int i = 0; i < 500 && !Files.exists(snapshot); i++) Thread.sleep(10);
        check(Files.exists(snapshot), "the snapshot file is written");
        play.waitSeconds(0.7);
        play.tap(384, 182);
        check(hostCalls.contains(List.of("Share", title, storeLink, "", "", snapshot.toString())),
                "the snapshot's full path reached Share: " + hostCalls);
        play.tap(625, 842);
        play.waitSeconds(0.6);

        // The back key leads to the main menu, where it leaves the app through the host.
        play.backKey();
        play.waitSeconds(1);
        expectScene("HelloWorld");
        // A host that answers by driving the game from inside the call is turned away.
        hostCalls.clear();
        List<Throwable> refused = new ArrayList<>();
        EngineActivity.setHostListener((method, args) -> {
            record(method, args);
            try {
                NativeGame.frame(ScriptMirror.FRAME);
            } catch (IllegalStateException e) {
                refused.add(e);
            }
            try {
                NativeGame.start(768, 1024, assets.toString(), writable.toString(), 1);
            } catch (IllegalStateException e) {
                refused.add(e);
            }
        });
        play.backKey();
        check(hostCalls.equals(List.of(List.of("exitByBackKey"))), "the back key reached exitByBackKey: " + hostCalls);
        check(refused.size() == 2, "frame and start from inside a host call are refused: " + refused);
        EngineActivity.setHostListener(this::record);
        play.frames(1);
    }

    void backgroundStopsTheFrameLoopAndTheMusic() {
        int[] before = readFrame();
        sounds.clear();
        NativeGame.enterBackground();
        check(sounds.equals(List.of("pause")), "going to the background pauses the music: " + sounds);
        for (int i = 0; i < 30; i++)
            check(!NativeGame.frame(ScriptMirror.FRAME), "no frame runs in the background");
        check(Arrays.equals(before, readFrame()), "the frame stays as it was");
        sounds.clear();
        NativeGame.enterForeground();
        check(sounds.equals(List.of("resume")), "coming back resumes the music: " + sounds);
        check(NativeGame.frame(0), "frames run again");
    }

    /** The runner plays the mirrored input; each of its captures is the frame the library drew then. */
    void sameAsTheHeadlessRunner(List<String> lines, Map<String, int[]> frames) throws Exception {
        Path script = scratch.resolve("jvm-mirror.txt");
        Files.write(script, lines);
        Path writable = Files.createDirectories(scratch.resolve("runner-writable"));
        Process run = new ProcessBuilder(runner.toString(), "--headless", "--script", script.toString(),
                "--assets", assets.toString(), "--writable", writable.toString(), "--seed", "1")
                .redirectErrorStream(true).redirectOutput(scratch.resolve("runner.log").toFile()).start();
        check(run.waitFor() == 0, "the headless runner played the mirrored script (see runner.log)");
        int width = NativeGame.frameWidth();
        int height = NativeGame.frameHeight();
        for (Map.Entry<String, int[]> f : frames.entrySet()) {
            BufferedImage image = ImageIO.read(new File(f.getKey()));
            check(image.getWidth() == width && image.getHeight() == height, f.getKey() + " has the frame's size");
            int[] captured = image.getRGB(0, 0, width, height, null, 0, width);
            int[] frame = f.getValue();
            for (int i = 0; i < frame.length; i++) {
                if (frame[i] != captured[i]) {
                    throw new AssertionError(String.format("%s, pixel (%d, %d): the library drew %08x, the runner %08x",
                            f.getKey(), i % width, i / width, frame[i], captured[i]));
                }
            }
        }
    }

    void wrongCallsWhileRunning() throws Exception {
        expectThrows(IllegalArgumentException.class, "a negative frame", () -> NativeGame.frame(-1));
        expectThrows(IllegalArgumentException.class, "a frame of NaN", () -> NativeGame.frame(Float.NaN));
        expectThrows(IllegalArgumentException.class, "a frame of a day", () -> NativeGame.frame(86400));
        expectThrows(IllegalArgumentException.class, "a touch at NaN", () -> NativeGame.touchBegan(1, Float.NaN, 3));
        expectThrows(IllegalArgumentException.class, "a short array", () -> NativeGame.readFrame(new int[10]));
        expectThrows(IllegalArgumentException.class, "a heap buffer",
                () -> NativeGame.readFrame(ByteBuffer.allocate(768 * 1024 * 4)));
        expectThrows(NullPointerException.class, "no array", () -> NativeGame.readFrame((int[]) null));
        // Phases out of order, unknown touches and keys: the game goes on.
        NativeGame.touchEnded(77, 100, 100);
        NativeGame.touchMoved(78, 100, 100);
        NativeGame.touchCancelled(79, 100, 100);
        NativeGame.touchBegan(80, -5000, 1e9f);
        NativeGame.keyReleased(-1);
        NativeGame.enterForeground();
        NativeGame.enterForeground();
        check(NativeGame.frame(ScriptMirror.FRAME), "the game goes on");

        // The engine is single-threaded: another thread is turned away.
        AtomicReference<Throwable> thrown = new AtomicReference<>();
        Thread other = new Thread(() -> {
            try {
                NativeGame.frame(ScriptMirror.FRAME);
            } catch (Throwable t) {
                thrown.set(t);
            }
        });
        other.start();
        other.join();
        check(thrown.get() instanceof IllegalStateException, "another thread is refused: " + thrown.get());
    }

    /** A new application object with the loading screen; the game state lives as long as the process. */
    void startingAgainBeginsAnew() throws Exception {
        startRecording(Files.createDirectories(scratch.resolve("again")));
        expectScene("LoadingScreen");
        new ScriptMirror().waitSeconds(1);
        expectScene("LoadingScreen");
    }
}
