package org.velvetnotebook.engine;

import java.nio.ByteBuffer;

/**
 * The game in libvelvetnotebook.so, loaded with this class. One game runs per process and only the
 * thread that started it may drive it. Points are the game's design points (y up from the bottom
 * left); a call before {@link #start} throws IllegalStateException, except the lifecycle calls,
 * which do nothing then.
 */
public final class NativeGame {
    /** The key code of the back key. */
    public static final int KEY_BACK = 6;

    static {
        System.loadLibrary("velvetnotebook");
    }

    private NativeGame() {}

    /**
     * Starts the game anew (any earlier game ends): the visible size in points, the folder of the
     * asset pack, the folder snapshots are saved in, and the seed of the game's random numbers.
     */
    public static native void start(int width, int height, String assets, String writable, long seed);

    /** Runs one frame of that many seconds (0 to 1); false, without running it, in the background. */
    public static native boolean frame(float seconds);

    public static native void touchBegan(int id, float x, float y);

    public static native void touchMoved(int id, float x, float y);

    public static native void touchEnded(int id, float x, float y);

    public static native void touchCancelled(int id, float x, float y);

    public static native void keyReleased(int code);

    /** The app went to the background: the frame loop stops and the music pauses. */
    public static native void enterBackground();

    /** The app comes back: the frame loop runs again and the music resumes. */
    public static native void enterForeground();

    /** The frame's size in pixels. */
    public static native int frameWidth();

    public static native int frameHeight();

    /** Copies the last frame, row by row from the top, as premultiplied ARGB. */
    public static native void readFrame(int[] argb);

    /** The same into a direct buffer, each pixel an ARGB int in the platform's byte order. */
    public static native void readFrame(ByteBuffer argb);

    /** The class name of the running scene, or null when none runs. */
    public static native String sceneName();

    /** Where the game's sounds go; null makes it silent. */
    public static native void setAudioPlayer(AudioPlayer player);
}
