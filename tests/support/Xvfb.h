#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace zx::test {

// A virtual X server of the test's own on the first free display from :90,
// started with the test and stopped (by its process id) when this goes out of
// scope; window programs are driven in it with xdotool.
class XvfbServer final {
public:
    // The tools a window test needs (Xvfb, xdotool, xwd), or the first one
    // missing.
    static std::string missingTool();

    // False when no display would start.
    bool start(const std::string& logPath);
    const std::string& display() const { return display_; }
    // "DISPLAY=:N", for a program's environment.
    std::string displayVariable() const { return "DISPLAY=" + display_; }
    // An xdotool command on this display; its exit status (output in *out).
    int xdotool(const std::string& args, std::string* out = nullptr) const;
    // The first window whose name matches, waiting (up to two minutes) for it
    // to be mapped on screen; "" when none came.
    std::string findWindow(const std::string& name) const;
    // Sends the key (an X keysym name: "Escape", "m") to the window, pressed
    // and released; false when the window would not take the press.
    bool pressKey(const std::string& window, const std::string& key) const;
    // Asks the window to close as a window manager's close button does (the
    // WM_DELETE_WINDOW message): Xvfb has no window manager, and xdotool's
    // windowclose destroys the window instead of asking.
    bool requestClose(const std::string& window) const;

private:
    std::string display_;
    ChildProcess server_;
};

// A screenshot of a window in the X window dump format (xwd), as 0xRRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;

    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
    // The share of pixels that are not black.
    double litFraction() const;
};

// Reads an xwd file (24 or 32-bit ZPixmap); false with the reason in why.
bool readXwd(const std::string& path, Picture& out, std::string& why);
// Dumps the window to the file with xwd; false when xwd fails.
bool dumpWindow(const XvfbServer& server, const std::string& window, const std::string& path);
// Writes the picture as a PNG (kept for a person to look at).
bool savePng(const Picture& picture, const std::string& path);

} // namespace zx::test
