#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/display/AnimationCache.h"
#include "engine/display/RenderTexture.h"
#include "engine/display/SpriteFrameCache.h"
#include "engine/display/Texture2D.h"
#include "engine/display/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawingOrder.h"
#include "engine/scene/Scene.h"
#include "game/app/Commons.h"
#include "game/app/GameApp.h"
#include "game/services/GameHelper.h"
#include "game/ui/ModalGuard.h"
#include "host/desktop/DesktopHost.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/TestScene.h"

namespace zx::test {

// The game's managers launched over a clean store, the engine configured as
// the game configures it (design screen, content scale, resource folders, the
// built pictures), and a TestScene of the kind a test asks for. Texts come
// from the recording host (each key shows as itself) unless a test switches
// to the desktop host's real texts of a language. The probe reads and
// touches the running scene.
class SceneFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        host.answers["getDayMMdd"] = "1223";
        game::GameApp::ConfigureEngine();
        game::GameApp::InitMangerAll();
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
        AudioEngine::getInstance()->setEffectsVolume(1);
        // Nothing outside the topmost modal panel can be touched.
        probe.addCover([](const Node* node) -> const Node* {
            const Node* panel = TopModalPanel();
            for (const Node* p = node; p && panel; p = p->getParent())
                if (p == panel)
                    return nullptr;
            return panel;
        });
    }
    void TearDown() override {
        Director::getInstance()->reset(); // the layers leave before the host goes
        game::Commons::AttachHost(nullptr);
        desktop_.reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        AnimationCache::getInstance()->removeAllAnimations();
        TextureCache::getInstance()->removeAllTextures();
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
        AudioEngine::getInstance()->stopBackgroundMusic();
        AudioEngine::getInstance()->setEffectsVolume(1);
        AudioEngine::getInstance()->setBackgroundMusicVolume(1);
        GameFixture::TearDown();
    }

    // A new scene of the kind. The game always leaves the pause panel before
    // a scene changes; a test that left one open has it closed here.
    // The modal panel on top (the parent of the topmost ModalGuard), or null.
    static Node* TopModalPanel() {
        Node* panel = nullptr;
        forEachInDrawingOrder(Director::getInstance()->getRunningScene(), [&](Node* n) {
            if (auto* guard = dynamic_cast<game::ModalGuard*>(n); guard && guard->isTopmost())
                panel = guard->getParent();
        });
        return panel;
    }

    TestScene* Run(int kind) {
        if (Director::getInstance()->isPaused()) {
            Director::getInstance()->resume();
            game::GameHelper::CreateInstance()->bPauseOpen = false;
        }
        return scene_ = TestScene::Run(kind);
    }
    TestScene& scene() const { return *scene_; }

    // The desktop host with the built texts of language (and fonts that
    // draw them), as a player of that language sees the game.
    void UseTexts(const std::string& language) {
        const char* resources = std::getenv("ZX_RESOURCES");
        desktop_ = std::make_unique<DesktopHost>((folder() / "desktop").string(),
                                                 resources ? resources : "", language);
        game::Commons::AttachHost(desktop_.get());
    }
    DesktopHost* desktop() const { return desktop_.get(); }

    // Game time passes: whole frames of the animation interval.
    static void Seconds(double seconds) { Director::getInstance()->stepSeconds(seconds); }

    // The running scene as a PNG in $ZX_SCREENSHOTS (the build's screenshots
    // folder), to be looked at.
    static std::string Screenshot(const std::string& name) {
        const char* folder = std::getenv("ZX_SCREENSHOTS");
        const std::filesystem::path dir = folder ? folder : "screenshots";
        std::filesystem::create_directories(dir);
        const std::string path = (std::filesystem::absolute(dir) / (name + ".png")).string();
        EXPECT_TRUE(RenderTexture::saveScreenshot(path)) << path;
        return path;
    }

    ScreenProbe probe;

private:
    TestScene* scene_ = nullptr;
    std::unique_ptr<DesktopHost> desktop_;
};

} // namespace zx::test
