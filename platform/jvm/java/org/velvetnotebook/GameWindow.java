package org.velvetnotebook;

import java.awt.Color;
import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.Rectangle;
import java.awt.RenderingHints;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.nio.file.Path;
import javax.swing.JFrame;
import javax.swing.JPanel;
import javax.swing.SwingUtilities;
import javax.swing.Timer;
import org.velvetnotebook.engine.EngineActivity;
import org.velvetnotebook.engine.NativeGame;

/**
 * The game in a Swing window: about 60 frames a second on the event thread (which alone drives the
 * game), the frame letterboxed into the window, the mouse as the one finger, Escape or Backspace
 * as the back key, minimising as going to the background. Host calls and sounds are printed; the
 * back key on the main menu closes the window.
 */
public final class GameWindow extends JPanel {
    private static final long serialVersionUID = 1L;
    /** A longer pause (the machine was busy) is run as this long, so the game does not leap. */
    private static final float LONGEST_FRAME = 0.25f;

    private final int visibleWidth;
    private final int visibleHeight;
    private final transient Timer timer;
    private transient BufferedImage image;
    private long lastFrame = System.nanoTime();
    private boolean pressed;
    private int touch;

    private GameWindow(int visibleWidth, int visibleHeight) {
        this.visibleWidth = visibleWidth;
        this.visibleHeight = visibleHeight;
        setBackground(Color.BLACK);
        setPreferredSize(new Dimension(visibleWidth * 3 / 4, visibleHeight * 3 / 4));
        setFocusable(true);
        timer = new Timer(16, e -> frame());
        MouseAdapter mouse = new MouseAdapter() {
            @Override
            public void mousePressed(MouseEvent e) {
                if (e.getButton() != MouseEvent.BUTTON1 || pressed) return;
                if (!picture().contains(e.getPoint())) return;
                pressed = true;
                float[] p = toPoints(e);
                NativeGame.touchBegan(++touch, p[0], p[1]);
            }

            @Override
            public void mouseDragged(MouseEvent e) {
                if (!pressed) return;
                float[] p = toPoints(e);
                NativeGame.touchMoved(touch, p[0], p[1]);
            }

            @Override
            public void mouseReleased(MouseEvent e) {
                if (e.getButton() != MouseEvent.BUTTON1 || !pressed) return;
                pressed = false;
                float[] p = toPoints(e);
                NativeGame.touchEnded(touch, p[0], p[1]);
            }
        };
        addMouseListener(mouse);
        addMouseMotionListener(mouse);
        addKeyListener(new KeyAdapter() {
            @Override
            public void keyReleased(KeyEvent e) {
                if (e.getKeyCode() == KeyEvent.VK_ESCAPE || e.getKeyCode() == KeyEvent.VK_BACK_SPACE)
                    NativeGame.keyReleased(NativeGame.KEY_BACK);
            }
        });
    }

    private void frame() {
        long now = System.nanoTime();
        float seconds = Math.min(LONGEST_FRAME, (now - lastFrame) / 1e9f);
        lastFrame = now;
        if (!NativeGame.frame(seconds)) return;
        int width = NativeGame.frameWidth();
        int height = NativeGame.frameHeight();
        if (image == null || image.getWidth() != width || image.getHeight() != height)
            image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB_PRE);
        NativeGame.readFrame(((DataBufferInt) image.getRaster().getDataBuffer()).getData());
        repaint();
    }

    /** The largest rectangle of the visible size's shape that fits the panel, centred. */
    private Rectangle picture() {
        double scale = Math.min((double) getWidth() / visibleWidth, (double) getHeight() / visibleHeight);
        int w = (int) Math.round(visibleWidth * scale);
        int h = (int) Math.round(visibleHeight * scale);
        return new Rectangle((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
    }

    /** The game's point (y up) under the mouse, kept inside the picture. */
    private float[] toPoints(MouseEvent e) {
        Rectangle r = picture();
        double fx = Math.max(0, Math.min(1, (e.getX() - r.x) / (double) r.width));
        double fy = Math.max(0, Math.min(1, (e.getY() - r.y) / (double) r.height));
        return new float[] {(float) (fx * visibleWidth), (float) ((1 - fy) * visibleHeight)};
    }

    @Override
    protected void paintComponent(Graphics g) {
        super.paintComponent(g);
        if (image == null) return;
        Rectangle r = picture();
        Graphics2D g2 = (Graphics2D) g;
        g2.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BILINEAR);
        g2.drawImage(image, r.x, r.y, r.width, r.height, null);
    }

    private static String option(String[] args, String name, String fallback) {
        for (int i = 0; i + 1 < args.length; i++) {
            if (args[i].equals(name)) return args[i + 1];
        }
        return fallback;
    }

    /** As the desktop runner: $XDG_DATA_HOME/velvet-notebook, else ~/.local/share/velvet-notebook. */
    private static Path defaultWritableFolder() {
        String data = System.getenv("XDG_DATA_HOME");
        if (data != null && !data.isEmpty()) return Path.of(data, "velvet-notebook");
        return Path.of(System.getProperty("user.home"), ".local", "share", "velvet-notebook");
    }

    /** Options: --assets DIR (required), --writable DIR, --seed N. */
    public static void main(String[] args) {
        String assets = option(args, "--assets", null);
        if (assets == null) {
            System.err.println("usage: VelvetNotebookActivity --assets DIR [--writable DIR] [--seed N]");
            System.exit(2);
        }
        String writable = option(args, "--writable", defaultWritableFolder().toString());
        long seed = Long.parseLong(option(args, "--seed", Long.toString(System.nanoTime())));
        String assetFolder = Path.of(assets).toAbsolutePath().toString();
        SwingUtilities.invokeLater(() -> open(assetFolder, writable, seed));
    }

    private static void open(String assets, String writable, long seed) {
        JFrame window = new JFrame("Velvet Notebook");
        GameWindow view = new GameWindow(768, 1024);
        EngineActivity.setHostListener((method, texts) -> {
            EngineActivity.print(method, texts);
            if (method.equals("exitByBackKey")) {
                view.timer.stop();
                window.dispose();
            }
        });
        NativeGame.setAudioPlayer(new PrintingAudio());
        NativeGame.start(view.visibleWidth, view.visibleHeight, assets, writable, seed);
        window.addWindowListener(new WindowAdapter() {
            @Override
            public void windowIconified(WindowEvent e) {
                NativeGame.enterBackground();
            }

            @Override
            public void windowDeiconified(WindowEvent e) {
                NativeGame.enterForeground();
            }

            @Override
            public void windowClosed(WindowEvent e) {
                view.timer.stop();
            }
        });
        window.setDefaultCloseOperation(JFrame.DISPOSE_ON_CLOSE);
        window.add(view);
        window.pack();
        window.setLocationRelativeTo(null);
        window.setVisible(true);
        view.requestFocusInWindow();
        view.timer.start();
    }
}
