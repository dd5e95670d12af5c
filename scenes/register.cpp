/*
 * Binds each scene's name to its createScene function, so that routing can build a scene from a
 * string alone. Only function pointers are handed over, and no scene is made until one is asked
 * for by name. The strings are lookup keys and must match, letter for letter, those passed to
 * createSceneNamed: HelloWorld asks for "WrittingPage", so the odd spellings must stay unless the
 * callers change with them.
 */
#include "scenes/register.h"

#include "app/scene_registry.h"
#include "scenes/beauty/dressup_view.h"
#include "scenes/beauty/level3_hair.h"
#include "scenes/beauty/makeup_view.h"
#include "scenes/knitting/kneeting_selection.h"
#include "scenes/knitting/level1_kneeting.h"
#include "scenes/knitting/patern_selection.h"
#include "scenes/letters/card_decoration.h"
#include "scenes/letters/mail_view.h"
#include "scenes/letters/writting_page.h"
#include "scenes/shell/hello_world.h"
#include "scenes/shell/level_screen.h"
#include "scenes/shell/loading_screen.h"

namespace vn {

// Every scene class of the game, by the name routing and the runners use.
void registerGameScenes() {
    registerScene("HelloWorld", &HelloWorld::createScene);
    registerScene("LoadingScreen", &LoadingScreen::createScene);
    registerScene("LevelScreen", &LevelScreen::createScene);
    registerScene("WrittingPage", &WrittingPage::createScene);
    registerScene("KneetingSelection", &KneetingSelection::createScene);
    registerScene("PaternSelection", &PaternSelection::createScene);
    registerScene("Level1Kneeting", &Level1Kneeting::createScene);
    registerScene("MakeupView", &MakeupView::createScene);
    registerScene("Level3Hair", &Level3Hair::createScene);
    registerScene("CardDecoration", &CardDecoration::createScene);
    registerScene("MailView", &MailView::createScene);
    registerScene("DressupView", &DressupView::createScene);
}

}  // namespace vn
