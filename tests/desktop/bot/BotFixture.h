#pragma once

#include <functional>

#include "desktop/EngineHands.h"
#include "desktop/bot/AutoPlayer.h"
#include "engine/scene/Director.h"
#include "tests/support/SceneFixture.h"

namespace zx::test {

// Real scenes over a clean store, as in the scene tests, with the autoplay
// player's hands on the engine's dispatchers.
class BotTest : public SceneFixture {
protected:
    static constexpr double kFrame = 1.0 / 60;

    // Frames of game time, the player looking and acting before each as the
    // runner lets it; eachFrame runs after every frame.
    void Play(bot::AutoPlayer& player, double seconds,
              const std::function<void()>& eachFrame = {}) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            player.frame(now_, hands);
            Director::getInstance()->mainLoop(static_cast<float>(kFrame));
            now_ += kFrame;
            if (eachFrame)
                eachFrame();
        }
    }
    double now() const { return now_; }

    desktop::EngineHands hands;

private:
    double now_ = 0;
};

} // namespace zx::test
