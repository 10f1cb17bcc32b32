#pragma once

#include <functional>

#include "engine/platform/Application.h"

namespace zx::test {

// An application that counts its hooks and runs a given launch step.
class CountingApp final : public Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        return onLaunch ? onLaunch() : true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }

    std::function<bool()> onLaunch;
    int launches = 0;
    int backgrounds = 0;
    int foregrounds = 0;
};

} // namespace zx::test
