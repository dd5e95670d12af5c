// The member form that once cast the node to the method's class unchecked no longer exists: a
// scene's method cannot be handed to a sprite's own scheduleOnce either.
#include "engine/layer.h"
#include "engine/sprite.h"

struct MyScene : eng::Layer {
    void tick(float) {}
};

void scheduleOnASprite(eng::Sprite* sprite) { sprite->scheduleOnce(&MyScene::tick, 1); }
