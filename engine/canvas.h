// An offscreen drawing target that is also a node showing what was drawn into it.
// Between begin() and end(), Node::visit() draws a subtree into it, design points mapping to the
// canvas's pixels at the frame's pixels-per-point with the origin bottom-left. saveToFile copies
// the pixels at once and encodes on a worker thread; `done` runs later on the main thread, inside a
// tick.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/render.h"

namespace eng {

class Canvas : public Node {
  public:
    [[nodiscard]] static Ref<Canvas> create(int widthPixels, int heightPixels);
    Canvas(int widthPixels, int heightPixels);
    ~Canvas() override;

    void begin();
    // begin(), the canvas to be cleared to `colour` before the first draw into it; a first picture
    // that covers the whole canvas opaquely replaces its pixels instead, saving the clear. The
    // pixels are settled by end().
    void beginCleared(Color4B colour);
    void end();
    // The canvas becomes `subtree` drawn over `colour`, the pixels beginCleared, visit and end
    // would give. A canvas of the frame's size starts from the last frame and draws again only
    // where the subtree's draws differ from the frame's: a picture of the scene as it shows, with
    // a few nodes hidden or a border laid over it, costs little more than a copy.
    void capture(const Node& subtree, Color4B colour);
    void clear(Color4B colour);
    // While on, drawing changes only the alpha channel (premultiplied: the erase result).
    void setAlphaOnlyWrite(bool on) { alphaOnly_ = on; }
    [[nodiscard]] bool alphaOnlyWrite() const { return alphaOnly_; }
    [[nodiscard]] const Surface& surface() const { return surface_; }
    [[nodiscard]] Surface& surface() { return surface_; }

    // Saves a PNG with alpha as `fileName` in the writable folder. Returns false at once (with a
    // log line) if the save cannot start; otherwise `done(ok, path)` reports the outcome later,
    // even if the canvas or its scene has gone by then, so it should hold what it uses.
    using SaveDone = std::function<void(bool ok, const std::filesystem::path& path)>;
    bool saveToFile(std::string_view fileName, SaveDone done = {});
    // The same without the copy, for a capture that is drawn over whole each time: the canvas's
    // pixels go to the save, and the canvas takes `replacement` in their place (a buffer of an
    // earlier save when it is not of its size), holding pixels of no meaning until drawn over.
    // `done` gets the saved pixels back, and may keep them.
    using SaveDoneWithPixels = std::function<void(bool ok, std::vector<std::uint32_t>& pixels)>;
    bool saveToFileHandingOver(std::string_view fileName, std::vector<std::uint32_t> replacement,
                               SaveDoneWithPixels done);

    void draw(RenderContext& ctx, const Affine& world) const override;
    [[nodiscard]] std::string_view kind() const override { return "Canvas"; }

  private:
    // Whether a save of `fileName` can start; when not, says why in one log line.
    [[nodiscard]] bool canSave(std::string_view fileName) const;

    Surface surface_;
    bool alphaOnly_ = false;
    std::optional<Color4B> owedClear_;
    std::vector<DrawOp> captureDraws_;  // kept between captures so that they allocate nothing

    friend class Node;  // visit() hands the owed clear to its drawing and takes back what is left
};

}  // namespace eng
