// The snapshot of a level scene: the camera tap, the framed picture drawn into a canvas without the
// controls and saved as a numbered PNG, the flash, and the preview with its share and close
// buttons. The nodes belong to the frame's tree; this part keeps observers. Main thread; the checks
// run from the touch-began handler, the two steps from one-shot timers on the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "scenes/kit/level_frame.h"
#include "scenes/kit/settings_panel.h"
#include "scenes/kit/side_panels.h"

namespace vn {

class SnapshotFlow {
  public:
    // The snapshot hides `settings`' buttons and, as the description says, `panels`.
    SnapshotFlow(LevelFrame& frame, SettingsPanel& settings, SidePanels& panels)
        : frame_(frame), settings_(settings), panels_(panels) {}
    virtual ~SnapshotFlow() = default;
    SnapshotFlow(const SnapshotFlow&) = delete;
    SnapshotFlow& operator=(const SnapshotFlow&) = delete;

    // The frame and flash sprites, hidden until a snapshot.
    void makeSnapshotSprites();
    // The two steps: the capture on the frame after the camera tap, and 0.5 s later the camera
    // sound and the preview, which waits until the picture's file is complete and whole. A save
    // that fails shows no preview and gives the controls back.
    void createScreenshot(float);
    void setFrame(float);

    // Scene controls the snapshot leaves out of the picture; all are shown again right after the
    // capture, except the until-closed ones (shown when the preview closes) and the conditional
    // ones (hidden and shown again only when the condition holds at the capture). A conditional
    // control is asked for at each capture, so a scene that replaces the node (the makeup's
    // sparkles) hands a getter; a null node is skipped.
    void hideForSnapshot(eng::Node* node);
    void hideForSnapshotUntilClosed(eng::Node* node);
    void hideForSnapshotWhen(std::function<eng::Node*()> current, std::function<bool()> condition);
    // The full path of snapshot number n in the writable folder.
    [[nodiscard]] static std::string snapshotPath(int number);

    // The camera check at a layer point, and the share and close checks at a world point.
    void cameraCheck(eng::Vec2 p);
    void previewChecks(eng::Vec2 world);

    eng::Sprite* snapFrame = nullptr;
    eng::Sprite* flashSprite = nullptr;
    eng::Sprite* snapPreview = nullptr;
    eng::Sprite* shareButton = nullptr;
    eng::Sprite* closeButton = nullptr;

  private:
    struct ConditionalHide {
        std::function<eng::Node*()> current;
        std::function<bool()> condition;
    };

    enum class Save { None, Writing, Written, Failed };

    // The capture canvas and the buffer it takes at a capture, of the frame's size, made and
    // written once so that the tap's frame neither allocates nor faults them in.
    void prepareCapture();
    void saveFinished(int number, bool ok, std::vector<std::uint32_t>& pixels);
    void showPreviewWhenSaved();
    void shareTapped();
    void closeTapped();
    void returnToNormal();
    void showHeldBack();

    LevelFrame& frame_;
    SettingsPanel& settings_;
    SidePanels& panels_;
    std::vector<eng::Node*> snapshotHidden_;
    std::vector<eng::Node*> snapshotHiddenUntilClosed_;
    std::vector<ConditionalHide> snapshotHiddenWhen_;
    // The until-closed controls with their visibility from before the capture.
    std::vector<std::pair<eng::Node*, bool>> heldBack_;
    eng::Ref<eng::Canvas> canvas_;
    eng::Ref<eng::Texture> previewPicture_;
    std::vector<std::uint32_t> captured_;      // the picture of the last save, once it is written
    std::vector<std::uint32_t> spareCapture_;  // the buffer the canvas takes at the next capture
    eng::Size pictureSize_;                    // the window in whole points at the capture
    Save save_ = Save::None;
    bool previewDue_ = false;
    // Expires with the flow, so a save that reports after the scene has gone touches nothing.
    std::shared_ptr<SnapshotFlow*> alive_ = std::make_shared<SnapshotFlow*>(this);
};

}  // namespace vn
