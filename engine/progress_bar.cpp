// Progress bars: the shown part of the sprite's picture grows from the midpoint along the axes
// whose change rate is set, and the bar draws just that part of the picture.
#include "engine/progress_bar.h"

#include <cmath>

#include "engine/number_text.h"

namespace eng {

Ref<ProgressBar> ProgressBar::create(Ref<Sprite> sprite) {
    return make<ProgressBar>(std::move(sprite));
}

Ref<ProgressBar> ProgressBar::create(std::string_view picture) {
    return create(Sprite::create(picture));
}

// A null sprite is replaced by an empty one, so the other methods use sprite_ without a null
// check.
ProgressBar::ProgressBar(Ref<Sprite> sprite)
    : sprite_(sprite ? std::move(sprite) : Sprite::create()) {
    setContentSize(sprite_->contentSize());
    setAnchorPoint({0.5f, 0.5f});
}

void ProgressBar::setPercentage(float percent) {
    // std::clamp would let NaN through, since comparisons with it are false.
    percent_ = std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 100.0f);
}

Rect ProgressBar::shownRect() const {
    const float p = percent_ / 100;
    const Size size = contentSize();
    // At 40 % with rate 1, midpoint 0.5 and length 100 the span is 30 to 70. Rate 0 makes the
    // fraction 1 and shows the whole axis.
    auto span = [p](float midpoint, float rate, float length, float& from, float& to) {
        const float fraction = rate * p + (1 - rate);
        from = (midpoint - fraction * midpoint) * length;
        to = (midpoint + fraction * (1 - midpoint)) * length;
    };
    float x0, x1, y0, y1;
    // The setters store midpoint and rate unchecked; clamping here keeps the span inside the
    // picture.
    span(std::clamp(midpoint_.x, 0.0f, 1.0f), std::clamp(rate_.x, 0.0f, 1.0f), size.width, x0, x1);
    span(std::clamp(midpoint_.y, 0.0f, 1.0f), std::clamp(rate_.y, 0.0f, 1.0f), size.height, y0, y1);
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

void ProgressBar::draw(RenderContext& ctx, const Affine& world) const {
    const Texture* texture = sprite_->texture();
    const Size size = contentSize();
    if (!texture || size.width <= 0 || size.height <= 0) return;
    // The shown rectangle in whole picture pixels (y down), and the points those pixels cover.
    const Rect shown = shownRect();
    const float toPixelsX = float(texture->width()) / size.width;
    const float toPixelsY = float(texture->height()) / size.height;
    // Edges are rounded, not widths, so a fixed edge stays on its pixel while the other one moves.
    const int left = int(std::lround(shown.minX() * toPixelsX));
    const int right = int(std::lround(shown.maxX() * toPixelsX));
    // The picture's rows run downward, so its top row comes from the largest y.
    const int top = int(std::lround((size.height - shown.maxY()) * toPixelsY));
    const int bottom = int(std::lround((size.height - shown.minY()) * toPixelsY));
    // Also covers a part too thin to reach one whole pixel.
    if (right <= left || bottom <= top) return;
    // Computed back from the rounded pixels, so the picture keeps its scale as the bar fills.
    const Rect dest{{float(left) / toPixelsX, size.height - float(bottom) / toPixelsY},
                    {float(right - left) / toPixelsX, float(bottom - top) / toPixelsY}};
    // Product of both opacities, rounded to nearest: 128 and 128 give 64.
    const auto alpha = std::uint8_t((unsigned(opacity()) * sprite_->opacity() + 127) / 255);
    ctx.drawTexture(*texture, {left, top, right - left, bottom - top}, dest, world, alpha,
                    sprite_->blend(), false, sprite_->color());
}

std::string ProgressBar::picture() const { return sprite_->picture(); }

void ProgressBar::appendDumpFields(std::string& json) const {
    Node::appendDumpFields(json);
    char number[32];
    const auto end = writeShortest(number, number + sizeof number, percent_).ptr;
    json += ",\"percent\":";
    // Appended as a range because the buffer is not relied on to end in a null character.
    json.append(number, end);
}

}  // namespace eng
