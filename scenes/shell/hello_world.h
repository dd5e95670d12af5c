// The main menu: a locked diary. Dragging the key onto the padlock opens it and, 3.3 s later, fades
// to the diary writing page. A more-games button (locked for 1.1 s after each tap), a sound switch,
// and the back key, which leaves the app through the host.
#pragma once

#include "engine/sprite.h"
#include "scenes/shell/menu_layer.h"

namespace vn {

class HelloWorld : public MenuLayer {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    bool init();

    // The lock shows itself open.
    void LockChange();
    // On to the diary writing page behind a 1 s fade.
    void ReplaceScene(float);
    // Leaves the app through the host.
    void call_java_func();

    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyReleased(int keyCode) override;

  private:
    bool draggingKey_ = false;
    eng::Sprite* lock_ = nullptr;
    eng::Sprite* lockTurn_ = nullptr;
    eng::Sprite* key_ = nullptr;
    eng::Sprite* keyhole_ = nullptr;
    eng::Sprite* hintHand_ = nullptr;
    eng::Sprite* sound_ = nullptr;
};

}  // namespace vn
