#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/app/Commons.h"
#include "game/app/GameApp.h"
#include "host/desktop/DesktopHost.h"
#include "tests/support/GameFixture.h"

namespace zx::test {

// The game's managers over a clean store, with the recording host answering
// a fixed day (23 December) unless a test says otherwise. The engine finds
// the built resources as the game does: a cloud restore starts the title
// scene again, and that scene shows the game's pictures.
class ServicesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        host.answers["getDayMMdd"] = "1223";
        if (const char* resources = std::getenv("ZX_RESOURCES"))
            FileUtils::getInstance()->setResourceRoot(resources);
        game::GameApp::ConfigureEngine();
    }

    // What a launch does to the managers.
    static void Launch() { game::GameApp::InitMangerAll(); }

    // The settings store's file as it is on disk.
    static std::string StoreFileBytes() {
        std::ifstream in(UserDefault::getInstance()->getFilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// The same over the real desktop host, its state in the test's folder and its
// texts from the built resources.
class DesktopServicesTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        const char* resources = std::getenv("ZX_RESOURCES");
        desktop = std::make_unique<DesktopHost>((folder() / "desktop").string(),
                                                resources ? resources : "", "en");
        game::Commons::AttachHost(desktop.get());
    }
    void TearDown() override {
        game::Commons::AttachHost(nullptr);
        desktop.reset();
        ServicesTest::TearDown();
    }

    std::unique_ptr<DesktopHost> desktop;
};

} // namespace zx::test
