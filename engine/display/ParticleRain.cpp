/*
 * Fills in a ParticleSystem's settings once, in the constructor, to make steady rain; emission,
 * movement and drawing are left to the base class. The drop picture is computed in memory on first
 * use and kept in the TextureCache under a fixed key, so later rains find it there and share it.
 */
#include "engine/display/ParticleRain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display/TextureCache.h"
#include "engine/scene/Director.h"

namespace zx {
namespace {

constexpr const char* kDotName = "zx-builtin-soft-dot";
constexpr int kDotPixels = 16;

} // namespace

Texture2D* ParticleRain::defaultTexture() {
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* dot = cache->textureForKey(kDotName))
        return dot;
    std::vector<std::uint8_t> pixels(kDotPixels * kDotPixels * 4);
    const float centre = (kDotPixels - 1) / 2.0f;
    for (int y = 0; y < kDotPixels; ++y) {
        for (int x = 0; x < kDotPixels; ++x) {
            // Distance is measured in half-widths: at pixel (7, 7) d is 0.088 and the smoothed
            // alpha comes out as 249, while in the corner d is 1.33, which the clamp turns into
            // alpha 0.
            const float d = std::hypot(x - centre, y - centre) / (kDotPixels / 2.0f);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kDotPixels + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * a * (3 - 2 * a) * 255));
        }
    }
    Texture2D* dot = Texture2D::createWithPixels(pixels.data(), kDotPixels, kDotPixels, kDotName);
    cache->addTexture(dot, kDotName);
    return dot;
}

ParticleRain* ParticleRain::create() {
    return autoreleased(new ParticleRain());
}

ParticleRain::ParticleRain() : ParticleSystem(1000) {
    const Size win = Director::getInstance()->getWinSize();
    setDuration(kDurationInfinity);
    setEmitterMode(EmitterMode::Gravity);
    setGravity({10, -10});
    setSpeed(130);
    setSpeedVar(30);
    setAngle(-90);
    setAngleVar(5);
    setPosition(win.width / 2, win.height);
    setPosVar({win.width / 2, 0});
    setLife(4.5f);
    setLifeVar(0);
    setStartSize(4);
    setStartSizeVar(2);
    setEndSize(kStartSizeEqualToEndSize);
    // 20 drops a second living 4.5 s each make about 90 alive at once, so the limit of 1,000 does
    // not hold emission back.
    setEmissionRate(20);
    setStartColor({0.7f, 0.8f, 1.0f, 1.0f});
    setStartColorVar({0, 0, 0, 0});
    setEndColor({0.7f, 0.8f, 1.0f, 0.5f});
    setEndColorVar({0, 0, 0, 0});
    setBlendAdditive(false);
    setTexture(defaultTexture());
}

} // namespace zx
