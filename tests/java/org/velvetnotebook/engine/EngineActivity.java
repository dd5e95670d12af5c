package org.velvetnotebook.engine;

import org.velvetnotebook.HostCalls;

/** Stands in for the engine's activity base class, which opens links and commands. */
public class EngineActivity {
    public static void openURL(String text) {
        HostCalls.record("openURL (Ljava/lang/String;)V", text);
    }

    public static void openURL(CharSequence text) {
        HostCalls.record("openURL with a char sequence");
    }
}
