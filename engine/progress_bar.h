// A bar that shows part of a sprite's picture. The midpoint and the change rate choose the
// direction: midpoint (0, 0) with rate (1, 0) fills from the left, with rate (0, 1) from the
// bottom. For each axis the shown fraction is rate * p + (1 - rate) of the picture, grown from the
// midpoint.
#pragma once

#include "engine/node.h"
#include "engine/sprite.h"

namespace eng {

class ProgressBar : public Node {
  public:
    [[nodiscard]] static Ref<ProgressBar> create(Ref<Sprite> sprite);
    [[nodiscard]] static Ref<ProgressBar> create(std::string_view picture);
    explicit ProgressBar(Ref<Sprite> sprite);

    void setMidpoint(Vec2 m) { midpoint_ = m; }
    [[nodiscard]] Vec2 midpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    [[nodiscard]] Vec2 barChangeRate() const { return rate_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    [[nodiscard]] float percentage() const { return percent_; }
    [[nodiscard]] Sprite* sprite() const { return sprite_.get(); }
    // The shown part of the picture, in the bar's own space (points).
    [[nodiscard]] Rect shownRect() const;

    void draw(RenderContext& ctx, const Affine& world) const override;
    [[nodiscard]] std::string_view kind() const override { return "ProgressBar"; }
    [[nodiscard]] std::string picture() const override;
    void appendDumpFields(std::string& json) const override;

  private:
    Ref<Sprite> sprite_;
    Vec2 midpoint_{0, 0};
    Vec2 rate_{1, 0};
    float percent_ = 0;
};

}  // namespace eng
