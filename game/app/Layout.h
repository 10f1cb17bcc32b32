#pragma once

#include <string>

#include "engine/base/Types.h"

namespace zx {
class Label;
class Node;
class Sprite;
} // namespace zx

namespace zx::game {

// The brown of texts on the game's cream panels and pink buttons.
inline constexpr Color3B kPanelTextColour{100, 50, 10};

// Centres child on parent (the child anchored at its bottom-left corner, at
// half the parent's size less half its own shown size on each axis), moved
// by shift, and adds it to parent.
void CentreOn(Node& parent, Node& child, Point shift = {}, int z = 0);

// Centres child across parent (by its shown width), its bottom edge at height
// y of the parent, and adds it to parent.
void CentreAcross(Node& parent, Node& child, float y, int z = 0);

// A sprite of the picture (Commons::CreateSprite, with its fallback) anchored
// at its bottom-left corner, as the game places its pictures.
Sprite* AnchoredSprite(const std::string& picture);

// The one rule for a text that must stay inside the room a layout gives it
// (counters, titles, message boxes): localised texts and large numbers are
// wider than the room in some languages or at some balances, and a text that
// runs over a bar's end or is cut off at a box's edge is wrong.

// Shrinks the label evenly (never enlarges it) so that it is at most width
// wide on screen; returns the scale it now has. A width that is not positive
// leaves the label as it is.
float FitLabelToWidth(Label& label, float width);

// For a label with a box (dimensions): lowers its font size a point at a
// time, down to kMinFitFontSize, until the wrapped text fits the box's
// height, so that no line is cut off. A label without a box height is left
// alone.
inline constexpr float kMinFitFontSize = 7;
void FitLabelToBox(Label& label);

// The label of a counter bar ("Wt_GoldBar", "Wt_Zombie_Bar", "Wt_Key_Bar"),
// in the bar's space: anchored at its bottom-left corner at x, centred
// vertically, and shrunk so that it ends kCounterEndRoom before the bar's
// rounded end (999,999,999 coins still fit the coin bar). Call it again after
// each change of text; the caller adds the label.
inline constexpr float kCounterEndRoom = 8;
void FitCounterLabel(Label& label, const Node& bar, float x);

} // namespace zx::game
