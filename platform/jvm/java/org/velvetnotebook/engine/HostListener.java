package org.velvetnotebook.engine;

/** Receives the game's calls to its activity: the method's name and its texts, in order. */
public interface HostListener {
    void hostCall(String method, String[] args);
}
