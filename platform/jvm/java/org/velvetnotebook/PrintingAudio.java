package org.velvetnotebook;

import org.velvetnotebook.engine.AudioPlayer;

/** The window's sound: each call printed on standard error as one line. */
final class PrintingAudio implements AudioPlayer {
    private static void print(String line) {
        System.err.println("audio: " + line);
    }

    @Override
    public void playMusic(String file, boolean loop) {
        print("music " + file + (loop ? " (looping)" : ""));
    }

    @Override
    public void setMusicVolume(float volume) {
        print("music volume " + volume);
    }

    @Override
    public void pauseMusic() {
        print("music paused");
    }

    @Override
    public void resumeMusic() {
        print("music resumed");
    }

    @Override
    public void stopMusic() {
        print("music stopped");
    }

    @Override
    public void playEffect(String file) {
        print("sound " + file);
    }

    @Override
    public void stopAllEffects() {
        print("sounds stopped");
    }
}
