#pragma once

#include <functional>
#include <string>

#include "desktop/InputScript.h"

namespace zx::desktop {

// The hands of a player at the running engine: touches and the back key go
// to the engine's dispatchers between frames, exactly as the window's mouse
// and keys do; the lifecycle and screenshots go to whoever runs the frames.
// Input scripts and the autoplay player both act through it.
class EngineHands final : public ScriptTarget {
public:
    EngineHands(std::function<void()> background = {}, std::function<void()> foreground = {});

    void touchDown(int id, Point at) override;
    void touchMove(int id, Point at) override;
    void touchUp(int id, Point at) override;
    void backKey() override;
    void enterBackground() override;
    void enterForeground() override;
    // Saves the running scene as a PNG (a relative name goes into the data
    // folder); a failure is logged.
    void screenshot(const std::string& file) override;
    static bool saveScreenshot(const std::string& file);

private:
    std::function<void()> background_;
    std::function<void()> foreground_;
};

} // namespace zx::desktop
