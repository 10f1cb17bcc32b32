// A particle description file: it loads or is refused, and a system that
// loads runs for a second of frames in a scene, drawn each frame, without a
// crash, a hang or unbounded memory.
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/display/HeadlessRenderer.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Texture2D.h"
#include "engine/display/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The pictures our particle files name, as small textures made here.
constexpr const char* kTextures[] = {"particle_soft.png", "particle_petal.png",
                                     "particle_bubble.png", "particle_feather.png"};
zx::HeadlessRenderer gRenderer;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace zx;
    fuzz::QuietLog();
    Clock::useVirtual(fuzz::kNow);
    const std::string folder = fuzz::ScratchFolder();
    FileUtils::getInstance()->setResourceRoot(folder);
    FileUtils::getInstance()->setSearchPaths({});
    const std::uint8_t pixels[4 * 4 * 4] = {255, 255, 255, 255};
    for (const char* name : kTextures) {
        fuzz::WriteFile(folder + "/" + name, "");
        TextureCache::getInstance()->addTexture(Texture2D::createWithPixels(pixels, 4, 4, name),
                                                name);
    }
    Director::getInstance()->reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zx;
    fuzz::WriteFile(fuzz::ScratchFolder() + "/fuzz.plist", fuzz::AsText(data, size));
    Director* director = Director::getInstance();
    director->setRenderer(&gRenderer);
    RefPtr<Scene> scene = Scene::create();
    director->runWithScene(scene.get());
    if (ParticleSystem* system = ParticleSystem::create("fuzz.plist")) {
        scene->addChild(system);
        for (int frame = 0; frame < 60; ++frame)
            director->mainLoop(1.0f / 60);
    }
    director->reset();
    AutoreleasePool::instance().drain();
    return 0;
}
