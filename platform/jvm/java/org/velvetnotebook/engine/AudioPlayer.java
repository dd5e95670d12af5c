package org.velvetnotebook.engine;

/**
 * The game's sound as the host plays it: one background tune and one-shot effects. Files are full
 * paths of sounds in the asset pack. Called on the thread that drives the game.
 */
public interface AudioPlayer {
    void playMusic(String file, boolean loop);

    /** From 0 (silent) to 1. */
    void setMusicVolume(float volume);

    void pauseMusic();

    void resumeMusic();

    void stopMusic();

    void playEffect(String file);

    void stopAllEffects();
}
