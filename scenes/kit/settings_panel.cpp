// The settings panel of the level scenes: the corner buttons, their animations, the fold-out and
// what each button does.
#include "app/game_state.h"
#include "engine/audio.h"
#include "scenes/kit/level_scene.h"

namespace vn {

namespace {

using eng::act::delay;
using eng::act::moveTo;
using eng::act::rotateBy;
using eng::act::scaleTo;
using eng::act::sequence;
using eng::act::spawn;

constexpr float kFoldSeconds = 0.5f;
// Where a marker waits, off screen, while the settings panel is open.
constexpr eng::Vec2 kMarkerPark{1396, 504};

eng::ActionRef attention(AttentionForm form, const ScreenScale& s) {
    switch (form) {
        case AttentionForm::A:
            return wobble(
                1, {{0.7f, 0.9f}, {0.9f, 0.7f}, {0.7f, 0.9f}, {0.9f, 0.7f}, {0.9f, 0.7f}, {1, 1}},
                s);
        case AttentionForm::B:
            return wobble(1, {{0.8f, 1}, {0.8f, 1}, {0.8f, 1}, {0.8f, 1}, {0.8f, 1}, {0.8f, 1}}, s);
        case AttentionForm::C:
            return wobble(1, {{0.8f, 0.9f}, {1, 0.9f}, {1, 0.9f}, {1, 0.9f}, {1, 0.9f}, {1, 1}}, s);
    }
    return nullptr;
}

eng::ActionRef fold(eng::Vec2 to, float degrees) {
    return spawn(moveTo(kFoldSeconds, to), rotateBy(kFoldSeconds, degrees));
}

}  // namespace

void LevelScene::setSettingPanel() {
    const SettingsPanelLayout& s = desc_.settings;
    auto button = [&](std::string_view picture, eng::Vec2 design) {
        eng::Sprite* b = addChild(eng::Sprite::create(picture), s.z);
        b->setScale(avg());
        b->setPosition(at(design));
        return b;
    };
    moreGamesButton = button("More_games.png", s.moreGames);
    moreGamesButton->runAction(attention(desc_.moreGames.attention, screenScale()));
    nextLevelButton = button("nextlevelButton.png", s.nextLevel);
    cameraButton = button("camera.png", s.camera);
    cameraButton->setScale(0);
    cameraButton->runAction(wobble(
        s.cameraPopDelay, {{0.7f, 0.9f}, {0.9f, 0.7f}, {0.7f, 0.9f}, {1, 1}}, screenScale()));
    refreshButton = button("refresh.png", s.foldedStart);
    levelButton = button("level.png", s.foldedStart);
    soundButton = button(MUSIC == 1 ? "sound.png" : "mute.png", s.foldedStart);
    // Made last, so that at equal z it lies over the folded-in buttons.
    settingsButton = button("settings.png", s.settings);
}

void LevelScene::settingsChecks(eng::Vec2 p) {
    if (hit(settingsButton, p) && !settingsLock) toggleSettingsPanel();

    const MoreGamesBehaviour& more = desc_.moreGames;
    if (hit(moreGamesButton, p) && (more.lockSeconds == 0 || moreReady)) {
        if (more.lockSeconds > 0) {
            moreReady = false;
            scheduleOnce(&LevelScene::moreEnable, more.lockSeconds);
        }
        moreGamesTapped(moreGamesButton, more.pressFactor, more.spin, screenScale());
    }
    if (hit(soundButton, p) && panelButtonsEnabled) {
        pressPulse(soundButton, 0.9f);
        // Before the switch, so the tap is heard when sound goes off and not when it comes on.
        TapSound();
        toggleSound();
    }
    if (hit(refreshButton, p) && panelButtonsEnabled) {
        pressPulse(refreshButton, 0.9f);
        TapSound();
        goTo(desc_.restart);
    }
    if (hit(levelButton, p) && panelButtonsEnabled) {
        pressPulse(levelButton, 0.9f);
        TapSound();
        goTo(desc_.level);
    }
    if (hit(nextLevelButton, p)) {
        TapSound();
        pressPulse(nextLevelButton, 0.9f);
        goTo(desc_.next);
    }
}

void LevelScene::toggleSettingsPanel() {
    const SettingsPanelLayout& s = desc_.settings;
    settingsLock = true;
    scheduleOnce(&LevelScene::settingTouchEnabled, 0.5f);
    settingsButton->runAction(rotateBy(0.5f, 360));

    // A button that moves with the panel: out to its open place, back to where it started.
    auto moveWith = [&](eng::Sprite* b, const FoldOutMove& m, eng::Vec2 start, bool opening) {
        if (!m.moves) return;
        const eng::Vec2 to = at(opening ? m.open : start);
        if (m.spin) {
            b->runAction(fold(to, opening ? 360 : -360));
        } else {
            b->runAction(moveTo(kFoldSeconds, to));
        }
    };

    if (!settingsOpen) {
        settingsOpen = true;
        scheduleOnce(&LevelScene::isSettingButtonEnabled, 0.5f);
        playGuarded("settingclick.mp3");
        refreshButton->runAction(fold(at(s.openRestart), 360));
        levelButton->runAction(fold(at(s.openLevel), 360));
        soundButton->runAction(fold(at(s.openSound), 360));
        moveWith(moreGamesButton, s.moreGamesWhileOpen, s.moreGames, true);
        moveWith(cameraButton, s.cameraWhileOpen, s.camera, true);
        for (eng::Node* b : settingsHiddenButtons_) {
            b->stopAllActions();
            b->setScale(0);
        }
        for (eng::Node* m : settingsMarkers_) m->setPosition(at(kMarkerPark));
        if (s.sidePanelsOutNumber != 0) {
            currentPanel = s.sidePanelsOutNumber;
            outSidePanel();
        }
    } else {
        settingsOpen = false;
        playGuarded("settingclick.mp3");
        scheduleOnce(&LevelScene::isSettingButtonEnabled, 0);
        const eng::Vec2 home = at(s.settings);
        refreshButton->runAction(fold(home, -360));
        levelButton->runAction(fold(home, -360));
        soundButton->runAction(fold(home, -360));
        moveWith(moreGamesButton, s.moreGamesWhileOpen, s.moreGames, false);
        moveWith(cameraButton, s.cameraWhileOpen, s.camera, false);
        for (eng::Node* b : settingsHiddenButtons_)
            b->runAction(sequence(delay(0.5f), scaleTo(0, sx, sy)));
        for (eng::Node* m : settingsMarkers_)
            m->runAction(sequence(delay(0.5f), scaleTo(0, sx, sy)));
    }
}

void LevelScene::bringInNextLevel() {
    const SettingsPanelLayout& s = desc_.settings;
    nextLevelButton->runAction(
        eng::act::easeBackInOut(moveTo(s.nextLevelInSeconds, at(s.nextLevelIn))));
}

void LevelScene::toggleSound() {
    soundButton->setPicture(toggleMusic() ? "sound.png" : "mute.png");
}

void LevelScene::parkWhileSettingsOpen(eng::Node* marker) { settingsMarkers_.push_back(marker); }

void LevelScene::hideWhileSettingsOpen(eng::Node* button) {
    settingsHiddenButtons_.push_back(button);
}

}  // namespace vn
