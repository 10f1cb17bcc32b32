#include "engine/platform/MessageBox.h"

#include <cstring>
#include <deque>

#include <SDL.h>

#include "engine/base/Log.h"

namespace zx {
namespace {

constexpr std::size_t kMaxRecorded = 256;
// Window ids count up from 1 as windows are made; a program of ours makes one
// or two, so the first few ids are enough to find any live one.
constexpr Uint32 kMaxWindowId = 64;

std::deque<MessageBox::Shown> gRecorded;
bool gInteractive = true;

// The window to put the box on, or null when no real window is on screen.
SDL_Window* screenWindow() {
    if (!gInteractive || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return nullptr;
    for (Uint32 id = 1; id <= kMaxWindowId; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id))
            return window;
    return nullptr;
}

} // namespace

void MessageBox::show(const std::string& message, const std::string& title) {
    ZX_LOGW("MessageBox [%s] %s", title.c_str(), message.c_str());
    gRecorded.push_back({title, message});
    if (gRecorded.size() > kMaxRecorded)
        gRecorded.pop_front();
    if (SDL_Window* window = screenWindow()) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                     window) != 0)
            ZX_LOGW("MessageBox: cannot show it: %s", SDL_GetError());
    }
}

void MessageBox::setInteractive(bool interactive) {
    gInteractive = interactive;
}

std::vector<MessageBox::Shown> MessageBox::recorded() {
    return {gRecorded.begin(), gRecorded.end()};
}

void MessageBox::clearRecorded() {
    gRecorded.clear();
}

} // namespace zx
