#pragma once

#include "engine/scene/Layer.h"

namespace zx::game {

// The base of the game's overlay layers (the top bar, the story layer, the
// scroll lists of the windows, the button deck). When one leaves the scene it
// takes its children with it, stops hearing touches, and lets the engine drop
// the pictures, sprite frames and animations that nothing shows any more, so
// a window closed or a scene left does not keep its pictures in memory.
// Pictures still on screen are kept by the sprites that show them.
class OverlayLayer : public Layer {
public:
    void onExit() override;

protected:
    OverlayLayer() = default;
};

} // namespace zx::game
