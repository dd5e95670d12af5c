#include "app/scene_registry.h"

#include <algorithm>
#include <string>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace vn {
namespace {

std::vector<SceneEntry>& table() {
    static std::vector<SceneEntry> entries;
    return entries;
}

// What an unknown class name opens: a plain page with nothing on it, so a player never sees a
// class name; the back key leads to the level map like every level scene's.
class EmptyPage : public eng::Layer {
  public:
    EmptyPage() {
        const eng::Size visible = eng::director().visibleSize();
        constexpr std::uint32_t kPastelPink = 0xfff6dce8;  // premultiplied ARGB, opaque
        auto background = eng::Sprite::create(
            eng::Texture::fromPremultiplied(1, 1, {kPastelPink}, "empty-page-background"));
        background->setPosition(visible.width / 2, visible.height / 2);
        background->setScale(visible.width, visible.height);
        addChild(std::move(background));
        enableKeys();
    }

    void onKeyReleased(int keyCode) override {
        if (keyCode == eng::kKeyBack)
            eng::director().replaceScene(createSceneNamed("LevelScreen"), 0.5f);
    }
};

}  // namespace

void registerScene(std::string_view name, SceneFactory create) {
    auto& entries = table();
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const SceneEntry& e) { return e.name == name; });
    if (it != entries.end()) {
        it->create = create;
    } else {
        entries.push_back({std::string(name), create});
    }
}

const std::vector<SceneEntry>& registeredScenes() { return table(); }

eng::Ref<eng::Scene> createSceneNamed(std::string_view name) {
    for (const SceneEntry& e : table()) {
        if (e.name == name && e.create) return e.create();
    }
    eng::logOnce("scenes", name,
                 "no scene class \"" + std::string(name) + "\"; showing an empty page");
    return eng::Scene::create(eng::make<EmptyPage>(), kEmptySceneName);
}

}  // namespace vn
