// Canvases and Node::visit(). begin() makes a canvas the target of visit() until end(); canvases
// may nest, the innermost one receiving the drawing. Saving copies the pixels here on the main
// thread and leaves the encoding to the background saves.
#include "engine/canvas.h"

#include <algorithm>
#include <vector>

#include "engine/detail/background_saves.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"

namespace eng {

namespace {

// Holds the stack of open canvases that routes Node::visit() to the most recently begun one, and
// implements opening, closing, capturing and saving. The stack keeps plain pointers and owns
// nothing, so end(), which the destructor also calls, must take a canvas off it. A clear asked for
// by beginCleared() travels as a debt: visit() lends it to the drawing and takes back what is
// left, and end() pays the rest.
std::vector<Canvas*>& openCanvases() {
    static std::vector<Canvas*> open = [] {
        std::vector<Canvas*> v;
        v.reserve(8);
        return v;
    }();
    return open;
}

// Design points (y up) to the canvas's pixels (y down) at the frame's pixel density.
Affine pointsToCanvasPixels(const Surface& surface) {
    // The negative y scale and the height offset flip the axis: at 2 pixels per point and a height
    // of 200, y = 0 lands on pixel row 200 and y = 100 on row 0.
    const float ppp = Director::get().options().pixelsPerPoint;
    return {ppp, 0, 0, -ppp, 0, float(surface.height())};
}

// Subfolders pass, as in "a/b.png"; ".." is refused only as a whole path component, so "a..b.png"
// is accepted.
bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    const std::filesystem::path path(name);
    return std::none_of(path.begin(), path.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

}  // namespace

// With no canvas open this does nothing. The parent's world transform is applied first, so a
// subtree lands where it stands in its scene, not at the canvas's origin.
void Node::visit() {
    auto& open = openCanvases();
    if (open.empty()) return;
    Canvas* canvas = open.back();
    RenderContext ctx(canvas->surface(), pointsToCanvasPixels(canvas->surface()));
    ctx.setAlphaOnly(canvas->alphaOnlyWrite());
    if (canvas->owedClear_) ctx.clearBeforeFirstDraw(*canvas->owedClear_);
    visitInto(ctx, parent() ? parent()->nodeToWorld() : Affine{});
    // Still set if nothing has used up the clear, so the next visit() or end() takes it over.
    canvas->owedClear_ = ctx.owedClear();
}

Ref<Canvas> Canvas::create(int widthPixels, int heightPixels) {
    return make<Canvas>(widthPixels, heightPixels);
}

Canvas::Canvas(int widthPixels, int heightPixels) : surface_(widthPixels, heightPixels) {
    const float ppp = Director::get().options().pixelsPerPoint;
    // Content size is in points: 300 pixels at 2 pixels per point make a node 150 points wide.
    setContentSize({float(surface_.width()) / ppp, float(surface_.height()) / ppp});
    setAnchorPoint({0.5f, 0.5f});
}

Canvas::~Canvas() { end(); }

void Canvas::begin() {
    // Closing first keeps a canvas on the stack at most once and settles a clear left from an
    // earlier beginCleared(); beginning again moves it to the top.
    end();
    openCanvases().push_back(this);
}

void Canvas::beginCleared(Color4B colour) {
    begin();
    // Must follow begin(), whose end() would otherwise carry out this clear at once and forget it.
    owedClear_ = colour;
}

void Canvas::end() {
    if (owedClear_) {
        surface_.clear(*owedClear_);
        owedClear_.reset();
    }
    auto& open = openCanvases();
    // Removes by value, not from the top: an outer canvas can close while inner ones stay open,
    // and closing one that is not open changes nothing.
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void Canvas::capture(const Node& subtree, Color4B colour) {
    end();
    {
        RenderContext recorder(surface_, pointsToCanvasPixels(surface_));
        recorder.setAlphaOnly(alphaOnly_);
        captureDraws_.clear();
        recorder.record(&captureDraws_);
        subtree.visitInto(recorder, subtree.parent() ? subtree.parent()->nodeToWorld() : Affine{});
        recorder.record(nullptr);
    }
    Director::get().drawFromLastFrame(captureDraws_, surface_, colour);
    // The draws hold their pictures; they are not kept past the capture.
    captureDraws_.clear();
}

void Canvas::clear(Color4B colour) { surface_.clear(colour); }

bool Canvas::canSave(std::string_view fileName) const {
    const char* why = nullptr;
    if (files::writableFolder().empty())
        why = "there is no writable folder";
    else if (!isPlainFileName(fileName))
        why = "not a file name inside the writable folder";
    else if (surface_.width() == 0 || surface_.height() == 0)
        why = "the canvas is empty";
    // Only the first failing check is named, so each refused save gives one log line.
    if (why) logLine("canvas", "cannot save " + std::string(fileName) + ": " + why);
    return !why;
}

bool Canvas::saveToFile(std::string_view fileName, SaveDone done) {
    if (!canSave(fileName)) return false;
    std::vector<std::uint32_t> copy = saves::spareBuffer();
    const Surface& pixels = surface_;  // read, so the canvas does not count as changed
    // The cast comes before the multiplication so that the product is not computed in int.
    copy.assign(pixels.data(), pixels.data() + std::size_t(pixels.width()) * pixels.height());
    saves::Done reported;
    if (done)
        reported = [done = std::move(done)](bool ok, const std::filesystem::path& path,
                                            std::vector<std::uint32_t>&) { done(ok, path); };
    saves::start(files::writableFolder() / fileName, surface_.width(), surface_.height(),
                 std::move(copy), std::move(reported));
    return true;
}

bool Canvas::saveToFileHandingOver(std::string_view fileName,
                                   std::vector<std::uint32_t> replacement,
                                   SaveDoneWithPixels done) {
    // Checked before the exchange, so a refused save leaves the canvas its pixels; `replacement`
    // was passed by value and is not handed back.
    if (!canSave(fileName)) return false;
    const std::size_t count = std::size_t(surface_.width()) * std::size_t(surface_.height());
    if (replacement.size() != count) replacement = saves::spareBuffer();
    // The surface needs exactly width times height pixels, 5000 for 100 by 50, so a spare buffer
    // of another size is resized and zeroed.
    if (replacement.size() != count) replacement.assign(count, 0);
    std::vector<std::uint32_t> saved = surface_.exchangePixels(std::move(replacement));
    saves::Done reported;
    if (done)
        reported = [done = std::move(done)](bool ok, const std::filesystem::path&,
                                            std::vector<std::uint32_t>& pixels) {
            done(ok, pixels);
        };
    saves::start(files::writableFolder() / fileName, surface_.width(), surface_.height(),
                 std::move(saved), std::move(reported));
    return true;
}

void Canvas::draw(RenderContext& ctx, const Affine& world) const {
    ctx.drawSurface(surface_, {{0, 0}, contentSize()}, world, opacity(), Blend::Normal, flipX());
}

}  // namespace eng
