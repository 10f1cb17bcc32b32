/*
 * Places nodes by their bottom-left corner from the parent's size and their own scaled size, and
 * shrinks labels that outgrow their room. The content size is unscaled, so each placement
 * multiplies it by the scale, and a scale must be set before the position is worked out.
 */
#include "game/app/Layout.h"

#include <algorithm>

#include "engine/display/Label.h"
#include "game/app/Commons.h"

namespace zx::game {

void CentreOn(Node& parent, Node& child, Point shift, int z) {
    const Size outer = parent.getContentSize();
    const Size inner = child.getContentSize();
    child.setAnchorPoint({0, 0});
    child.setPosition(outer.width / 2 - inner.width * child.getScaleX() / 2 + shift.x,
                      outer.height / 2 - inner.height * child.getScaleY() / 2 + shift.y);
    parent.addChild(&child, z);
}

void CentreAcross(Node& parent, Node& child, float y, int z) {
    child.setAnchorPoint({0, 0});
    child.setPosition(parent.getContentSize().width / 2 -
                          child.getContentSize().width * child.getScaleX() / 2,
                      y);
    parent.addChild(&child, z);
}

Sprite* AnchoredSprite(const std::string& picture) {
    Sprite* sprite = Commons::CreateSprite(picture);
    sprite->setAnchorPoint({0, 0});
    return sprite;
}

float FitLabelToWidth(Label& label, float width) {
    const float natural = label.getContentSize().width;
    if (width <= 0 || natural <= 0)
        return label.getScaleX();
    // A label 125 wide in a room of 100 gets 0.8; one 80 wide gets 1, so a shorter text grows back
    // to full size.
    const float scale = std::min(1.0f, width / natural);
    label.setScale(scale);
    return scale;
}

void FitLabelToBox(Label& label) {
    const Size box = label.getDimensions();
    if (box.width <= 0 || box.height <= 0)
        return;
    // Without a box height the label is as tall as its wrapped text.
    label.setDimensions({box.width, 0});
    // Ends even if the text never fits: from 8.5 the size goes to 7.5, then to the floor of 7,
    // where the loop stops.
    while (label.getContentSize().height > box.height && label.getFontSize() > kMinFitFontSize)
        label.setFontSize(std::max(kMinFitFontSize, label.getFontSize() - 1));
    label.setDimensions(box);
}

void FitCounterLabel(Label& label, const Node& bar, float x) {
    const Size size = bar.getContentSize();
    label.setAnchorPoint({0, 0});
    const float scale = FitLabelToWidth(label, size.width - x - kCounterEndRoom);
    label.setPosition(x, size.height / 2 - label.getContentSize().height * scale / 2);
}

} // namespace zx::game
