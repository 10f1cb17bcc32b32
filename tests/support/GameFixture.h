#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "game/app/Commons.h"
#include "tests/support/RecordingHost.h"

namespace zx::test {

// A clean save store in a temporary folder, a recording host attached to the
// game's wrappers, the virtual clock at a fixed time and a reset director.
class GameFixture : public ::testing::Test {
protected:
    // 2026-12-23 12:00:00 UTC.
    static constexpr double kStartTime = 1'798'027'200.0;

    void SetUp() override {
        Clock::useVirtual(kStartTime);
        Director::getInstance()->reset();
        folder_ = std::filesystem::temp_directory_path() /
                  ("zx-game-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        UserDefault::resetInstance(folder_.string());
        MessageBox::clearRecorded();
        game::Commons::AttachHost(&host);
    }
    void TearDown() override {
        game::Commons::AttachHost(nullptr);
        UserDefault::resetInstance();
        Director::getInstance()->reset();
        Clock::useReal();
        std::filesystem::remove_all(folder_);
    }

    // The store as a fresh process would see it.
    void reopenStore() { UserDefault::resetInstance(folder_.string()); }
    const std::filesystem::path& folder() const { return folder_; }

    RecordingHost host;

private:
    std::filesystem::path folder_;
};

} // namespace zx::test
