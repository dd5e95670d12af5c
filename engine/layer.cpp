// Layers fill the visible size; a scene is a named root holding one layer.
#include "engine/layer.h"

#include <string>

#include "engine/director.h"

namespace eng {

Ref<Layer> Layer::create() { return make<Layer>(); }

// The visible size is read once, at construction.
Layer::Layer() { setContentSize(director().visibleSize()); }

// The lambdas hold a bare this, not a Ref: the layer owns its listener, so a counted reference
// would keep the layer alive forever. They call the virtual handlers, so overrides in derived
// classes are reached.
void Layer::enableTouch() {
    TouchListener listener;
    listener.began = [this](const Touch& t) { return onTouchBegan(t); };
    listener.moved = [this](const Touch& t) { onTouchMoved(t); };
    listener.ended = [this](const Touch& t) { onTouchEnded(t); };
    listener.cancelled = [this](const Touch& t) { onTouchCancelled(t); };
    listener.swallow = true;
    setTouchListener(std::move(listener));
}

Ref<Scene> Scene::create() { return make<Scene>(); }

Ref<Scene> Scene::create(Ref<Layer> layer, std::string_view name) {
    Ref<Scene> scene = make<Scene>();
    scene->setName(std::string(name));
    if (layer) scene->addChild(std::move(layer));
    return scene;
}

Scene::Scene() { setContentSize(director().visibleSize()); }

Layer* Scene::layer() const {
    // Searches in insertion order, so z-order does not affect which layer is found.
    for (const Ref<Node>& child : children())
        if (auto* layer = dynamic_cast<Layer*>(child.get())) return layer;
    return nullptr;
}

}  // namespace eng
