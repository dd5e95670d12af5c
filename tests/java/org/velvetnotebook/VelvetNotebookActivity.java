package org.velvetnotebook;

/** Stands in for the game's activity: records the calls the native host bridge makes. */
public class VelvetNotebookActivity extends org.velvetnotebook.engine.EngineActivity {
    public static void exitByBackKey() {
        HostCalls.record("exitByBackKey ()V");
    }

    public static void Share(String title, String link, String text1, String text2, String path) {
        HostCalls.record(
                "Share (Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                title, link, text1, text2, path);
    }

    // Near misses the bridge must not pick: a lookup by exact signature never lands here.
    public static void Share(Object title, Object link, Object text1, Object text2, Object path) {
        HostCalls.record("Share with objects");
    }

    public static void exitByBackKey(String reason) {
        HostCalls.record("exitByBackKey with a reason", reason);
    }
}
