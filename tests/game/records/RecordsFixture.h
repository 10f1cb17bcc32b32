#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/app/Commons.h"
#include "tests/support/GameFixture.h"

namespace zx::test {

// The game fixture with the shipped resources found as the game finds them,
// a way to put a restored text into the store, and the log captured.
class RecordsFixture : public GameFixture {
public:
    // The fixture's launch time in whole seconds, as records stamp it.
    static constexpr int kLaunchSeconds = static_cast<int>(kStartTime);

protected:
    void SetUp() override {
        GameFixture::SetUp();
        FileUtils::destroyInstance();
        if (const char* root = std::getenv("ZX_RESOURCES"))
            FileUtils::getInstance()->setResourceRoot(root);
        FileUtils::getInstance()->setSearchPaths({"hd", "data"});
        Log::setSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        Log::setSink(nullptr);
        FileUtils::destroyInstance();
        GameFixture::TearDown();
    }

    // A JSON text stored under key as the host would have encoded it.
    void storeText(const std::string& key, const std::string& json) {
        UserDefault::getInstance()->setStringForKey(key, game::Commons::Encode_data(json));
    }
    bool logged(const std::string& line) const {
        for (const std::string& l : logLines)
            if (l == line)
                return true;
        return false;
    }

    std::vector<std::string> logLines;
};

} // namespace zx::test
