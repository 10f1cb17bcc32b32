#pragma once

#include "engine/display/ParticleSystem.h"

namespace zx {

// The engine's built-in rain: 1,000 particles, forever, gravity (10, -10),
// speed 130 +/- 30, angle -90 +/- 5 degrees, from (width/2, height) of the
// design area with variance (width/2, 0), life 4.5 s, size 4 +/- 2, 20 a
// second, colour (0.7, 0.8, 1.0, 1.0) to (0.7, 0.8, 1.0, 0.5). It draws a
// small built-in soft dot unless given a texture.
class ParticleRain final : public ParticleSystem {
public:
    static ParticleRain* create();

    // The built-in soft dot (16 x 16 pixels, white, round alpha falloff).
    static Texture2D* defaultTexture();

private:
    ParticleRain();
};

} // namespace zx
