#pragma once

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace zx::test {

// A running scene on the virtual clock, reset between cases.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        Clock::useVirtual(1'700'000'000.0);
        Director::getInstance()->reset();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        scene_ = nullptr;
        Director::getInstance()->reset();
        Clock::useReal();
    }

    Scene* scene() const { return scene_.get(); }
    static void frame(float dt = kFrame) { Director::getInstance()->mainLoop(dt); }
    static void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }

private:
    RefPtr<Scene> scene_;
};

// Frame lengths for actions checked frame for frame: n frames drawn evenly
// from 0 to longest seconds (several of an action's parts in one frame),
// with every zeroEvery-th frame, from the zeroAt-th on, of no length at all.
inline std::vector<float> UnevenFrames(int n, unsigned seed, float longest, int zeroEvery,
                                       int zeroAt) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> length(0.0f, longest);
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out.push_back(i % zeroEvery == zeroAt ? 0.0f : length(random));
    return out;
}

} // namespace zx::test
