// Layers and scenes. A Layer fills the visible size and receives input through its virtual
// handlers once enabled; the game's scene classes derive from it. A Scene is the root of a tree the
// director runs; it holds one layer. Handlers run on the main thread inside Director::tick.
#pragma once

#include <string_view>

#include "engine/node.h"

namespace eng {

class Layer : public Node {
  public:
    [[nodiscard]] static Ref<Layer> create();
    Layer();

    // A one-by-one, swallowing listener at the layer's own place in the scene graph.
    void enableTouch();
    // Key releases reach onKeyReleased.
    void enableKeys(bool enabled = true) { keysEnabled_ = enabled; }
    [[nodiscard]] bool keysEnabled() const { return keysEnabled_; }

    virtual bool onTouchBegan(const Touch&) { return false; }
    virtual void onTouchMoved(const Touch&) {}
    virtual void onTouchEnded(const Touch&) {}
    virtual void onTouchCancelled(const Touch& t) { onTouchEnded(t); }
    virtual void onKeyReleased(int /*keyCode*/) {}

    [[nodiscard]] std::string_view kind() const override { return "Layer"; }

  private:
    bool keysEnabled_ = false;
};

class Scene : public Node {
  public:
    [[nodiscard]] static Ref<Scene> create();
    // A scene holding `layer`, named after it (the name the runners and tests look for).
    [[nodiscard]] static Ref<Scene> create(Ref<Layer> layer, std::string_view name);
    Scene();

    // The first layer child, if any.
    [[nodiscard]] Layer* layer() const;
    [[nodiscard]] std::string_view kind() const override { return "Scene"; }
};

}  // namespace eng
