package org.velvetnotebook;

import org.velvetnotebook.engine.EngineActivity;

/**
 * The game's activity: the game calls its static exitByBackKey (the back key on the main menu) and
 * Share (title, store link, two empty texts, the snapshot's full path). main() plays the game in a
 * desktop window.
 */
public final class VelvetNotebookActivity extends EngineActivity {
    private VelvetNotebookActivity() {}

    public static void exitByBackKey() {
        report("exitByBackKey");
    }

    public static void Share(String title, String link, String text1, String text2, String path) {
        report("Share", title, link, text1, text2, path);
    }

    public static void main(String[] args) {
        GameWindow.main(args);
    }
}
