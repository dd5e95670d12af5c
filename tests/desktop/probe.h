// A layer that records every touch and key that reaches it, with the frame it came in, over an
// opaque background of one colour (so that drawn frames can be checked by pixel).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace vn::test {

struct Seen {
    char phase;  // b(egan) m(oved) e(nded) c(ancelled) k(ey)
    eng::Vec2 at;
    std::uint64_t frame;
    int detail;  // the touch id, or the key code
};

class Probe : public eng::Layer {
  public:
    static constexpr std::uint32_t kBackground = 0xff2060c0;  // opaque premultiplied ARGB

    Probe() {
        const eng::Size visible = eng::director().visibleSize();
        const int w = int(visible.width), h = int(visible.height);
        auto background = eng::Sprite::create(eng::Texture::fromPremultiplied(
            w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), kBackground),
            "probe-background"));
        background->setPosition(visible.width / 2, visible.height / 2);
        addChild(std::move(background));
        enableTouch();
        enableKeys();
    }
    bool onTouchBegan(const eng::Touch& t) override { return note('b', t), true; }
    void onTouchMoved(const eng::Touch& t) override { note('m', t); }
    void onTouchEnded(const eng::Touch& t) override { note('e', t); }
    void onTouchCancelled(const eng::Touch& t) override { note('c', t); }
    void onKeyReleased(int code) override {
        seen.push_back({'k', {}, eng::director().frames(), code});
    }

    [[nodiscard]] std::string phases() const {
        std::string p;
        for (const Seen& s : seen) p += s.phase;
        return p;
    }
    std::vector<Seen> seen;

  private:
    void note(char phase, const eng::Touch& t) {
        seen.push_back({phase, t.location, eng::director().frames(), t.id});
    }
};

}  // namespace vn::test
