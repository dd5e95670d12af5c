/*
 * Builds a level scene's corner buttons, tests each touch point against them and runs the panel
 * that folds sound, restart and level out of the settings button and back. setSettingPanel has to
 * run first, because the opening, closing and next-level steps use the button pointers without a
 * null check. A touch enters through settingsChecks, which either acts on a button at once or
 * calls toggleSettingsPanel to start the other half of the fold. Three flags tie this together:
 * settingsOpen flips at the tap, while settingsLock and panelButtonsEnabled are updated later by
 * one-shot timers on the frame.
 */
#include "scenes/kit/settings_panel.h"

#include "app/game_state.h"

namespace vn {

namespace {

using eng::act::delay;
using eng::act::moveTo;
using eng::act::rotateBy;
using eng::act::scaleTo;
using eng::act::sequence;
using eng::act::spawn;

// The 0.5 s timers and delays in toggleSettingsPanel are written out separately but count on this
// length, so a change here has to be made there too.
constexpr float kFoldSeconds = 0.5f;
// Where a marker waits, off screen, while the settings panel is open.
constexpr eng::Vec2 kMarkerPark{1396, 504};

// The last pair decides how the button is left: two forms end on {1, 1}, while HeldSqueeze stays
// at {0.8, 1} through all six.
eng::ActionRef attention(AttentionForm form, const ScreenScale& s) {
    switch (form) {
        case AttentionForm::AlternatingSquash:
            return wobble(
                1, {{0.7f, 0.9f}, {0.9f, 0.7f}, {0.7f, 0.9f}, {0.9f, 0.7f}, {0.9f, 0.7f}, {1, 1}},
                s);
        case AttentionForm::HeldSqueeze:
            return wobble(1, {{0.8f, 1}, {0.8f, 1}, {0.8f, 1}, {0.8f, 1}, {0.8f, 1}, {0.8f, 1}}, s);
        case AttentionForm::SqueezeThenFlatten:
            return wobble(1, {{0.8f, 0.9f}, {1, 0.9f}, {1, 0.9f}, {1, 0.9f}, {1, 0.9f}, {1, 1}}, s);
    }
    // A form without a case above ends here, and setSettingPanel passes the null on to runAction.
    return nullptr;
}

// Move and turn run side by side over the same time. The turn is relative, so +360 on opening and
// -360 on closing add up to no net rotation.
eng::ActionRef fold(eng::Vec2 to, float degrees) {
    return spawn(moveTo(kFoldSeconds, to), rotateBy(kFoldSeconds, degrees));
}

}  // namespace

void SettingsPanel::setSettingPanel() {
    const SettingsPanelLayout& s = frame_.description().settings;
    auto button = [&](std::string_view picture, eng::Vec2 design) {
        eng::Sprite* b = frame_.addChild(eng::Sprite::create(picture), s.z);
        b->setScale(frame_.avg());
        b->setPosition(frame_.at(design));
        return b;
    };
    moreGamesButton = button("More_games.png", s.moreGames);
    moreGamesButton->runAction(
        attention(frame_.description().moreGames.attention, frame_.screenScale()));
    nextLevelButton = button("nextlevelButton.png", s.nextLevel);
    cameraButton = button("camera.png", s.camera);
    // Replaces the scale the helper has just set, so the camera stays invisible until the wobble
    // gives it a size.
    cameraButton->setScale(0);
    cameraButton->runAction(wobble(s.cameraPopDelay,
                                   {{0.7f, 0.9f}, {0.9f, 0.7f}, {0.7f, 0.9f}, {1, 1}},
                                   frame_.screenScale()));
    // These three start at foldedStart, but closing the panel sends them to the settings button's
    // place, so foldedStart matters only until the first close.
    refreshButton = button("refresh.png", s.foldedStart);
    levelButton = button("level.png", s.foldedStart);
    soundButton = button(MUSIC == 1 ? "sound.png" : "mute.png", s.foldedStart);
    // Made last, so that at equal z it lies over the folded-in buttons.
    settingsButton = button("settings.png", s.settings);
}

// The checks are separate ifs, so one point inside two boxes can trigger both buttons. While the
// panel is closed, panelButtonsEnabled keeps a tap on the settings button from also reaching the
// three buttons folded in there.
void SettingsPanel::settingsChecks(eng::Vec2 p) {
    if (hits(settingsButton, p) && !settingsLock) toggleSettingsPanel();

    const MoreGamesBehaviour& more = frame_.description().moreGames;
    // With lockSeconds 0 every tap counts and moreReady is ignored. With lockSeconds 2, a tap
    // clears moreReady and schedules moreEnable for 2 s later, and further taps are dropped while
    // the flag is false.
    if (hits(moreGamesButton, p) && (more.lockSeconds == 0 || frame_.moreReady)) {
        if (more.lockSeconds > 0) {
            frame_.moreReady = false;
            eng::scheduleOnce(frame_, &LevelFrame::moreEnable, more.lockSeconds);
        }
        moreGamesTapped(moreGamesButton, more.pressFactor, more.spin, frame_.screenScale());
    }
    if (hits(soundButton, p) && panelButtonsEnabled) {
        frame_.pressPulse(soundButton, 0.9f);
        // Before the switch, so the tap is heard when sound goes off and not when it comes on.
        frame_.TapSound();
        toggleSound();
    }
    if (hits(refreshButton, p) && panelButtonsEnabled) {
        frame_.pressPulse(refreshButton, 0.9f);
        frame_.TapSound();
        frame_.goTo(frame_.description().restart);
    }
    if (hits(levelButton, p) && panelButtonsEnabled) {
        frame_.pressPulse(levelButton, 0.9f);
        frame_.TapSound();
        frame_.goTo(frame_.description().level);
    }
    // Needs no flag, so it reacts whether the panel is open, closed or moving.
    if (hits(nextLevelButton, p)) {
        frame_.TapSound();
        frame_.pressPulse(nextLevelButton, 0.9f);
        frame_.goTo(frame_.description().next);
    }
}

void SettingsPanel::toggleSettingsPanel() {
    const SettingsPanelLayout& s = frame_.description().settings;
    auto scheduleSettingButtons = [this](float delay) {
        frame_.scheduleOnce("isSettingButtonEnabled", delay,
                            [this](float e) { isSettingButtonEnabled(e); });
    };
    auto at = [this](eng::Vec2 design) { return frame_.at(design); };
    // Holds off another toggle for the 0.5 s of the fold, so a quick second tap can't start the
    // opposite moves while the first are still running.
    settingsLock = true;
    frame_.scheduleOnce("settingTouchEnabled", 0.5f, [this](float e) { settingTouchEnabled(e); });
    settingsButton->runAction(rotateBy(0.5f, 360));

    // A button that moves with the panel: out to its open place, back to where it started.
    auto moveWith = [&](eng::Sprite* b, const FoldOutMove& m, eng::Vec2 start, bool opening) {
        // A button whose description says it doesn't move is left alone in both directions.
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
        // The flag rises only when the fold is over, so the three buttons can't be tapped on their
        // way out.
        scheduleSettingButtons(0.5f);
        LevelFrame::playGuarded("settingclick.mp3");
        refreshButton->runAction(fold(at(s.openRestart), 360));
        levelButton->runAction(fold(at(s.openLevel), 360));
        soundButton->runAction(fold(at(s.openSound), 360));
        moveWith(moreGamesButton, s.moreGamesWhileOpen, s.moreGames, true);
        moveWith(cameraButton, s.cameraWhileOpen, s.camera, true);
        // Stopping comes first: an action still running, such as the delayed rescale from a recent
        // close, would otherwise bring the button back after it is set to 0.
        for (eng::Node* b : settingsHiddenButtons_) {
            b->stopAllActions();
            b->setScale(0);
        }
        for (eng::Node* m : settingsMarkers_) m->setPosition(at(kMarkerPark));
        // Zero leaves the side panels as they are. Any other number becomes the current panel, so
        // with three panels 2 brings in the second, and 4 matches none and sends all three out.
        if (s.sidePanelsOutNumber != 0) {
            panels_.currentPanel = s.sidePanelsOutNumber;
            panels_.outSidePanel();
        }
    } else {
        settingsOpen = false;
        LevelFrame::playGuarded("settingclick.mp3");
        // With no delay the three buttons stop reacting as the fold starts, not when it ends.
        // settingsOpen must already be false here, since the timer copies it.
        scheduleSettingButtons(0);
        const eng::Vec2 home = at(s.settings);
        refreshButton->runAction(fold(home, -360));
        levelButton->runAction(fold(home, -360));
        soundButton->runAction(fold(home, -360));
        moveWith(moreGamesButton, s.moreGamesWhileOpen, s.moreGames, false);
        moveWith(cameraButton, s.cameraWhileOpen, s.camera, false);
        // The wait lets the fold finish, then a scale of zero duration shows the button in one
        // step. It goes to the frame's sx and sy, not to a remembered scale, so a registered node
        // should be one that normally has that scale.
        for (eng::Node* b : settingsHiddenButtons_)
            b->runAction(sequence(delay(0.5f), scaleTo(0, frame_.sx, frame_.sy)));
        for (eng::Node* m : settingsMarkers_)
            m->runAction(sequence(delay(0.5f), scaleTo(0, frame_.sx, frame_.sy)));
    }
}

void SettingsPanel::bringInNextLevel() {
    const SettingsPanelLayout& s = frame_.description().settings;
    // Back easing first draws the button slightly away from its target and then overshoots before
    // settling.
    nextLevelButton->runAction(
        eng::act::easeBackInOut(moveTo(s.nextLevelInSeconds, frame_.at(s.nextLevelIn))));
}

void SettingsPanel::toggleSound() {
    // The picture follows the state toggleMusic returns, so it can't drift from the setting.
    soundButton->setPicture(toggleMusic() ? "sound.png" : "mute.png");
}

void SettingsPanel::settingTouchEnabled(float) { settingsLock = false; }
// Reads settingsOpen when the timer fires, so one callback serves both ways: true 0.5 s after
// opening, false right after closing.
void SettingsPanel::isSettingButtonEnabled(float) { panelButtonsEnabled = settingsOpen; }

// The pointers are null until setSettingPanel has run, so a caller that uses them without a check
// has to come later.
std::array<eng::Node*, 6> SettingsPanel::cornerButtons() const {
    return {moreGamesButton, settingsButton, refreshButton, soundButton, levelButton, cameraButton};
}

bool hits(const eng::Node* button, eng::Vec2 p) {
    // The null test makes a touch that arrives before the buttons exist a plain miss.
    return button && button->boundingBox().contains(p);
}

// Nothing takes a node off this list or the next one, so a registered node must live as long as
// the panel can still be toggled.
void SettingsPanel::parkWhileSettingsOpen(eng::Node* marker) { settingsMarkers_.push_back(marker); }

void SettingsPanel::hideWhileSettingsOpen(eng::Node* button) {
    settingsHiddenButtons_.push_back(button);
}

}  // namespace vn
