#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace zx {
class ActionInterval;
}

namespace zx::game {

// The few endless motions the scenes give their decorations, in one place.

// Shows the pictures in turn, delay seconds each, for ever (a picture that
// cannot be loaded is left out, logged).
ActionInterval* FramesForever(const std::vector<std::string>& pictures, float delay);

// Moves by delta, then back, duration seconds each way, for ever: a sway
// (delta across) or a bob (delta up or down). Moves stack, so a node can
// sway and be moved by another action at the same time.
ActionInterval* SwayForever(Point delta, float duration);

} // namespace zx::game
