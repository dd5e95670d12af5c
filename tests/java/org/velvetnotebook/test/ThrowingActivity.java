package org.velvetnotebook.test;

/** A host whose methods throw, as a broken activity might. */
public class ThrowingActivity {
    public static void exitByBackKey() {
        throw new IllegalStateException("no activity");
    }

    public static void openURL(String text) {
        throw new IllegalStateException("no browser for " + text);
    }
}
