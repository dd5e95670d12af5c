/*
 * Joins the kit parts into one scene and fixes the order in which they are built and receive
 * touches. The scale factors must exist before content is placed, so startFrame() precedes
 * buildContent().
 */
#include "scenes/kit/level_scene.h"

namespace vn {

// LevelFrame is the first base, so it is complete before the parts receive references to it.
LevelScene::LevelScene(const LevelDescription& description)
    : LevelFrame(description),
      SidePanels(static_cast<LevelFrame&>(*this)),
      SettingsPanel(*this, *this),
      SnapshotFlow(*this, *this, *this) {}

bool LevelScene::init() {
    setStartingValues();
    startFrame();
    buildContent();
    if (description().sidePanels.count > 0) setSidePanel();
    if (description().hasSettingsPanel) {
        setSettingPanel();
        makeSnapshotSprites();
    }
    enableTouch();
    enableKeys();
    return true;
}

bool LevelScene::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 p = convertToNodeSpace(touch.location);
    if (!description().hasSettingsPanel) {
        sceneTouchBegan(p);
        return true;
    }
    // The camera's opacity is the snapshot state: 254 while a snapshot is taken or shown.
    if (cameraButton->opacity() == 255) {
        // The opacity is tested once, so later checks still run if cameraCheck() starts a
        // snapshot.
        settingsChecks(p);
        if (!description().sceneChecksAfterCamera) sceneTouchBegan(p);
        cameraCheck(p);
        if (description().sceneChecksAfterCamera) sceneTouchBegan(p);
    }
    // Takes the untransformed touch location, unlike the checks above.
    previewChecks(touch.location);
    return true;
}

}  // namespace vn
