package org.velvetnotebook.engine;

/**
 * The engine's activity base class. The game calls its static openURL with "moreshow" (more games)
 * or the advert's ad-unit identifier. Every host call goes to one listener, which prints it on
 * standard error until the host sets another.
 */
public class EngineActivity {
    private static final HostListener PRINTER = EngineActivity::print;
    private static volatile HostListener listener = PRINTER;

    protected EngineActivity() {}

    /** Where host calls go from now on; null goes back to printing them. */
    public static void setHostListener(HostListener newListener) {
        listener = newListener == null ? PRINTER : newListener;
    }

    protected static void report(String method, String... args) {
        listener.hostCall(method, args);
    }

    public static void openURL(String text) {
        report("openURL", text);
    }

    /** One line, as the desktop runner prints it: host: Method("arg", ...). */
    public static void print(String method, String[] args) {
        StringBuilder line = new StringBuilder("host: ").append(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(", ");
            line.append('"');
            for (char c : args[i].toCharArray()) {
                if (c == '"' || c == '\\') {
                    line.append('\\').append(c);
                } else if (c < 0x20) {
                    line.append(String.format("\\u%04x", (int) c));
                } else {
                    line.append(c);
                }
            }
            line.append('"');
        }
        System.err.println(line.append(')'));
    }
}
