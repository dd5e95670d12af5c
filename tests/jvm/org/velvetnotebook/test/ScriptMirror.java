package org.velvetnotebook.test;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.velvetnotebook.engine.NativeGame;

/**
 * Plays input on the native game in frames of 1/60 s, as the headless runner plays a script, and
 * writes down the same input as script lines, so that the runner can play it again and the two
 * frames can be compared. Drags are written as their single phases, waits as whole frames.
 */
final class ScriptMirror {
    static final float FRAME = 1.0f / 60.0f;

    private final List<String> lines = new ArrayList<>();
    private int touch;

    List<String> lines() {
        return lines;
    }

    void frames(int count) {
        for (int i = 0; i < count; i++) {
            if (!NativeGame.frame(FRAME)) throw new AssertionError("the frame loop is stopped");
        }
    }

    void waitSeconds(double seconds) {
        int count = (int) Math.round(seconds * 60);
        frames(count);
        lines.add("wait " + Float.toString(count / 60.0f));
    }

    void down(float x, float y) {
        NativeGame.touchBegan(++touch, x, y);
        frames(1);
        lines.add("down " + x + " " + y);
    }

    void move(float x, float y) {
        NativeGame.touchMoved(touch, x, y);
        frames(1);
        lines.add("move " + x + " " + y);
    }

    void up(float x, float y) {
        NativeGame.touchEnded(touch, x, y);
        frames(1);
        lines.add("up " + x + " " + y);
    }

    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }

    /** Down at the start, `moves` evenly spaced moves a frame or more apart over `seconds`, up. */
    void drag(float x1, float y1, float x2, float y2, double seconds, int moves) {
        down(x1, y1);
        int total = (int) Math.round(seconds * 60);
        int done = 0;
        for (int i = 1; i <= moves; i++) {
            float f = (float) i / moves;
            NativeGame.touchMoved(touch, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
            int target = Math.max(done + 1, (int) Math.round((double) total * i / moves));
            frames(target - done);
            lines.add("move " + (x1 + (x2 - x1) * f) + " " + (y1 + (y2 - y1) * f));
            if (target - done > 1) lines.add("wait " + Float.toString((target - done - 1) / 60.0f));
            done = target;
        }
        up(x2, y2);
    }

    void backKey() {
        NativeGame.keyReleased(NativeGame.KEY_BACK);
        frames(1);
        lines.add("key back");
    }

    /** Asks the runner for a capture at this point; the file's name, for reading it back. */
    String capture(Path file) {
        lines.add("capture " + file);
        return file.toString();
    }
}
