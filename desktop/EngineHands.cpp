/*
 * Turns input calls into calls on the dispatchers of the one Director, fetched anew each time so
 * no pointer is kept. Lifecycle changes run the two callbacks given at construction. The
 * screenshot override drops the result of the static saveScreenshot, which needs no instance and
 * tells its caller whether the save worked.
 */
#include "desktop/EngineHands.h"

#include "engine/base/Log.h"
#include "engine/display/RenderTexture.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace zx::desktop {
namespace {

TouchDispatcher& touches() {
    return *Director::getInstance()->getTouchDispatcher();
}

} // namespace

EngineHands::EngineHands(std::function<void()> background, std::function<void()> foreground)
    : background_(std::move(background)), foreground_(std::move(foreground)) {}

void EngineHands::touchDown(int id, Point at) {
    touches().beginTouch(id, at);
}

void EngineHands::touchMove(int id, Point at) {
    touches().moveTouch(id, at);
}

void EngineHands::touchUp(int id, Point at) {
    touches().endTouch(id, at);
}

void EngineHands::backKey() {
    Director::getInstance()->getKeypadDispatcher()->dispatchKeyBack();
}

// An unset callback makes this a no-op; calling an empty std::function would throw.
void EngineHands::enterBackground() {
    if (background_)
        background_();
}

void EngineHands::enterForeground() {
    if (foreground_)
        foreground_();
}

void EngineHands::screenshot(const std::string& file) {
    saveScreenshot(file);
}

bool EngineHands::saveScreenshot(const std::string& file) {
    if (!RenderTexture::saveScreenshot(file)) {
        ZX_LOGE("cannot save the screenshot %s", RenderTexture::pathForSaving(file).c_str());
        return false;
    }
    ZX_LOGI("screenshot saved to %s", RenderTexture::pathForSaving(file).c_str());
    return true;
}

} // namespace zx::desktop
