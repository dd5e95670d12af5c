package org.velvetnotebook;

import java.util.ArrayList;
import java.util.List;

/** What the stand-in activities were called with: "name signature" then each argument, in order. */
public final class HostCalls {
    private static final List<String[]> calls = new ArrayList<>();

    private HostCalls() {}

    public static synchronized void record(String methodAndSignature, String... args) {
        String[] call = new String[args.length + 1];
        call[0] = methodAndSignature;
        System.arraycopy(args, 0, call, 1, args.length);
        calls.add(call);
    }

    /** The calls so far (each as its name and signature followed by the arguments), then forgets them. */
    public static synchronized String[][] take() {
        String[][] taken = calls.toArray(new String[0][]);
        calls.clear();
        return taken;
    }
}
