// A scene's method scheduled as a timer of a sprite: the sprite has no such method, so the call
// must not compile.
#include "engine/layer.h"
#include "engine/sprite.h"

struct MyScene : eng::Layer {
    void tick(float) {}
};

void scheduleOnASprite(eng::Sprite& sprite) { eng::scheduleOnce(sprite, &MyScene::tick, 1); }
