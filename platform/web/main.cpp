// The game as a web page. main() picks the frame's density from the window and returns; the page
// script (page/page.js) then brings in the loading screen's files and the saved folder and calls
// vn_launch, after which the browser's animation frames run the game, the rest of the pack
// arriving behind the loading screen. The page script calls the other exported vn_* functions for
// input, resizing, visibility and the storage's answers. Main thread only.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/build_constants.h"
#include "app/game_state.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "platform/common/letterbox.h"
#include "platform/common/session.h"
#include "platform/common/trace.h"
#include "platform/common/tracing.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_host.h"

// clang-format off
EM_JS(double, vn_js_window_width, (), { return window.innerWidth; });
EM_JS(double, vn_js_window_height, (), { return window.innerHeight; });
EM_JS(void, vn_js_trace, (const char* line), { vnPage.trace(UTF8ToString(line)); });
EM_JS(void, vn_js_frame_size, (int width, int height), { vnPage.frameSize(width, height); });
EM_JS(void, vn_js_place, (double x, double y, double width, double height), {
    vnPage.place(x, y, width, height);
});
// The pixels are tightly packed rows of width * height * 4 bytes in a buffer that the next put
// overwrites, so they hold only during this call.
EM_JS(void, vn_js_put, (const std::uint8_t* rgba, int x, int y, int width, int height), {
    vnPage.put(rgba, x, y, width, height);
});
EM_JS(void, vn_js_frame_time, (double milliseconds), { vnPage.frameTime(milliseconds); });
EM_JS(int, vn_js_pack_arrived, (), { return vnPage.pack.arrived ? 1 : 0; });
EM_JS(void, vn_js_keep_saved, (), { vnPage.storage.keep(); });
// clang-format on

namespace vn::web {
namespace {

// Seconds. A longer gap between two frames counts as this much, so the game does not leap ahead
// after a stall.
constexpr float kLongestFrame = 0.25f;
constexpr const char* kPackFolder = "/pack";
constexpr const char* kSavedFolder = "/saved";
// The snapshot counter is kept beside the snapshots, so that a reload numbers on from it.
constexpr const char* kCounterFile = "/saved/snapshot-counter";

// The trace's lines go to the page, one call a line.
class PageLines : public std::streambuf {
  protected:
    // No put area is ever set, so every character written to the stream lands here. Text stays in
    // line_ until its newline comes; flushing the stream does not send it.
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        if (c == '\n') {
            vn_js_trace(line_.c_str());
            line_.clear();
        } else {
            line_ += char(c);
        }
        return c;
    }

  private:
    std::string line_;
};

eng::Size windowSize() { return {float(vn_js_window_width()), float(vn_js_window_height())}; }

// A missing file, text that is not a number, a number too large for 32 bits and a value of zero or
// less all give 0.
std::int32_t readCounter() {
    std::ifstream in(kCounterFile);
    std::int32_t value = 0;
    if (in >> value && value > 0) return value;
    return 0;
}

// The one object behind the exported functions. chooseDensity comes before launch, which hands
// options_ to the session; input, resizing and visibility are ignored unless running_ is set, that
// is between a successful launch and stop.
class Page {
  public:
    Page() : traceOut_(&lines_), trace_(traceOut_, platform::directorClock) {}

    // The window is measured in device pixels here: 400 by 800 CSS pixels at a ratio of 2 is
    // passed on as 800 by 1600.
    void chooseDensity() {
        const eng::Size pixels = windowSize() * float(emscripten_get_device_pixel_ratio());
        options_.density = platform::densityForWindow(pixels, options_.visible);
    }
    [[nodiscard]] int density() const { return options_.density; }

    void launch() {
        // The session is kept even when its launch fails or the game is left, so a later call does
        // nothing.
        if (session_) return;
        options_.assets = kPackFolder;
        options_.writable = kSavedFolder;
        session_ = std::make_unique<platform::GameSession>(platform::SessionSetup{
            .options = options_, .audio = audio_, .host = host_, .trace = trace_});
        eng::files::setPackArrivalQuery([] { return vn_js_pack_arrived() != 0; });
        ::SNAP = readCounter();
        // Setting an observer replaces the one in place, so its two callbacks are carried over:
        // sceneHanded as it stands, fileSaved called ahead of the counter being written. This
        // comes before the session's launch so that files saved during it are seen too.
        eng::DirectorObserver observer = eng::director().observer();
        eng::director().setObserver({
            .sceneHanded = observer.sceneHanded,
            .fileSaved =
                [traced = observer.fileSaved](const std::filesystem::path& path) {
                    if (traced) traced(path);
                    keepCounter();
                },
        });
        if (!session_->launch()) {
            eng::logLine("web", "the game did not launch");
            return;
        }
        running_ = true;
        // The loop holds a bare pointer to this object, which lives in page()'s static. It goes on
        // until animationFrame returns false.
        emscripten_request_animation_frame_loop(&Page::animationFrame, this);
    }

    void pointer(int phase, int pointerId, eng::Vec2 at) {
        if (!running_) return;
        eng::Director& d = eng::director();
        const platform::Letterbox box = letterbox();
        auto known = touches_.find(pointerId);
        if (phase == 0) {
            // A second press of a pointer already held is dropped, so one touch never begins
            // twice.
            if (known != touches_.end()) return;
            const auto p = box.toPoints(at);
            // A press outside the picture is not recorded, and so its later moves and release are
            // dropped as well.
            if (!p) return;
            // Each press gets a fresh number, though the browser may reuse its pointer id: pointer
            // 1 pressed, released and pressed again gives touches 1 and 2.
            touches_.emplace(pointerId, ++lastTouch_);
            d.touchBegan(lastTouch_, *p);
            return;
        }
        if (known == touches_.end()) return;
        const int touch = known->second;
        // A touch that began inside may be dragged out of the picture; its points are then held
        // within it, so the game still gets the move and the end.
        const eng::Vec2 p = box.toPointsClamped(at);
        if (phase == 1) {
            d.touchMoved(touch, p);
            return;
        }
        // Forgotten before the game hears of it, because the handler may leave the game and stop()
        // clears the map, which would make this iterator invalid.
        touches_.erase(known);
        if (phase == 2) {
            d.touchEnded(touch, p);
        } else {
            d.touchCancelled(touch, p);
        }
    }

    void back() {
        if (running_) eng::director().keyReleased(eng::kKeyBack);
    }

    void resized() {
        if (running_) placeCanvas();
    }

    void visibility(bool hidden) {
        Application* app = vn::application();
        // A repeated report is dropped, so the application's two calls alternate, starting with
        // the background one.
        if (!running_ || !app || hidden == background_) return;
        background_ = hidden;
        if (hidden) {
            app->applicationDidEnterBackground();
        } else {
            app->applicationWillEnterForeground();
        }
    }

    // Called through webHost_ when the game is left, possibly in the middle of a tick. It only
    // clears the flag and the touches; frame() then returns false and the loop ends by itself.
    void stop() {
        running_ = false;
        touches_.clear();
    }

  private:
    static EM_BOOL animationFrame(double now, void* self) {
        return static_cast<Page*>(self)->frame(now) ? EM_TRUE : EM_FALSE;
    }

    // The inner block closes the stream, which writes out its buffer, before the page is asked to
    // keep the folder; otherwise the old or an empty counter could be kept.
    static void keepCounter() {
        {
            std::ofstream out(kCounterFile, std::ios::trunc);
            out << ::SNAP << '\n';
        }
        vn_js_keep_saved();
    }

    bool frame(double now) {
        if (!running_) return false;
        // The browser's time is in milliseconds. The first frame gives 0; from 1000 to 1016 gives
        // 0.016, and from 1000 to 6000 gives 0.25 instead of 5.
        const float dt =
            lastFrame_ < 0 ? 0 : std::min(kLongestFrame, float((now - lastFrame_) / 1000));
        lastFrame_ = now;
        // Returning true keeps the loop alive while the director rests. lastFrame_ is already
        // updated, so the rest does not count towards the next step.
        if (!eng::director().isAnimating()) return true;
        const double started = emscripten_get_now();
        eng::director().tick(dt);
        present();
        vn_js_frame_time(emscripten_get_now() - started);
        return running_;
    }

    // Worked out afresh from the current window each time, so touches and the canvas placement
    // follow the same fit.
    [[nodiscard]] platform::Letterbox letterbox() const {
        const eng::Director& d = eng::director();
        return platform::fitFrame(windowSize(), {float(d.frameWidth()), float(d.frameHeight())},
                                  d.options().pixelsPerPoint);
    }

    void placeCanvas() {
        const eng::Rect r = letterbox().picture;
        vn_js_place(r.minX(), r.minY(), r.size.width, r.size.height);
    }

    // The frame is opaque premultiplied ARGB, the canvas takes RGBA bytes: each damaged
    // rectangle goes up with red and blue swapped.
    void present() {
        const eng::Surface& f = eng::director().frame();
        if (f.width() <= 0 || f.height() <= 0) return;
        // A new frame size resizes the canvas and the staging buffer and sends the whole picture;
        // the shown size starts at 0 by 0, so the first frame takes this path.
        const bool whole = f.width() != shownWidth_ || f.height() != shownHeight_;
        if (whole) {
            shownWidth_ = f.width();
            shownHeight_ = f.height();
            vn_js_frame_size(shownWidth_, shownHeight_);
            placeCanvas();
            staging_.resize(std::size_t(shownWidth_) * shownHeight_);
            put(f, {0, 0, shownWidth_, shownHeight_});
            return;
        }
        for (const eng::PixelRect& r : eng::director().frameDamage()) put(f, r);
    }

    // Rows are packed without gaps from the start of staging_, so the rectangle must lie inside
    // the frame. In a frame 100 wide, a rectangle at (10, 20) of 4 by 2 reads from pixels 2010 and
    // 2110 and fills the first 8 entries.
    void put(const eng::Surface& f, const eng::PixelRect& r) {
        std::uint32_t* out = staging_.data();
        for (int y = 0; y < r.height; ++y) {
            const std::uint32_t* in = f.data() + std::size_t(r.y + y) * f.width() + r.x;
            for (int x = 0; x < r.width; ++x) {
                // 0xFF112233 becomes 0xFF332211, which little-endian memory holds as the bytes 11
                // 22 33 FF: red, green, blue, alpha.
                const std::uint32_t p = in[x];
                *out++ = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            }
        }
        vn_js_put(reinterpret_cast<const std::uint8_t*>(staging_.data()), r.x, r.y, r.width,
                  r.height);
    }

    platform::RunOptions options_;
    // Members are built in the order declared: the stream needs this buffer, the trace the stream,
    // and the tracing wrappers below need the trace and the object they wrap.
    PageLines lines_;
    std::ostream traceOut_;
    platform::Trace trace_;
    WebAudio webAudio_;
    platform::TracingAudio audio_{webAudio_, trace_};
    WebHost webHost_{"moreshow", std::string(vn::build::kStoreLink), [this] { stop(); }};
    platform::TracingHost host_{webHost_, trace_};
    std::unique_ptr<platform::GameSession> session_;

    bool running_ = false;
    bool background_ = false;
    double lastFrame_ = -1;
    // Browser pointer id to the game's touch number, for the pointers now held down.
    std::map<int, int> touches_;
    int lastTouch_ = 0;
    int shownWidth_ = 0, shownHeight_ = 0;
    std::vector<std::uint32_t> staging_;
};

// Built on the first call, which main() makes.
Page& page() {
    static Page instance;
    return instance;
}

}  // namespace
}  // namespace vn::web

extern "C" {

// The density the page fetches the pack for (1 or 2 pixels a point).
EMSCRIPTEN_KEEPALIVE int vn_density() { return vn::web::page().density(); }

EMSCRIPTEN_KEEPALIVE void vn_launch() { vn::web::page().launch(); }

// phase: 0 down, 1 move, 2 up, 3 cancelled; x, y in CSS pixels from the window's top-left.
EMSCRIPTEN_KEEPALIVE void vn_pointer(int phase, int pointerId, double x, double y) {
    vn::web::page().pointer(phase, pointerId, {float(x), float(y)});
}

EMSCRIPTEN_KEEPALIVE void vn_back() { vn::web::page().back(); }

EMSCRIPTEN_KEEPALIVE void vn_resized() { vn::web::page().resized(); }

EMSCRIPTEN_KEEPALIVE void vn_visibility(int hidden) { vn::web::page().visibility(hidden != 0); }

// One line from the page (the storage refused, a sound could not be decoded) for the game's log.
EMSCRIPTEN_KEEPALIVE void vn_log(const char* tag, const char* text) { eng::logLine(tag, text); }
}

int main() {
    vn::web::page().chooseDensity();
    return 0;
}
