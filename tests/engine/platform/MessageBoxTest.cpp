/*
 * Checks that a message box which cannot be shown on a screen returns at once and leaves a record
 * instead. The free function and MessageBox::show feed one list that outlives a single test, so
 * the tests clear it before and after use.
 */
#include "engine/platform/MessageBox.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "tests/engine/platform/ScopedEnv.h"

namespace zx {
namespace {

TEST(MessageBox, WithoutAWindowTheBoxIsLoggedAndRecorded) {
    MessageBox::clearRecorded();
    std::vector<std::string> logged;
    Log::setSink([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
    messageBox("Call LoadData before call SetData", "Error");
    MessageBox::show("Can't load xml data", "Error");
    // The sink refers to the local vector, so it is removed before that goes out of scope.
    Log::setSink(nullptr);

    const auto shown = MessageBox::recorded();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Error");
    EXPECT_EQ(shown[0].message, "Call LoadData before call SetData");
    EXPECT_EQ(shown[1].message, "Can't load xml data");
    ASSERT_EQ(logged.size(), 2u);
    // The log line may carry more than the message, so it is searched and not compared whole.
    EXPECT_NE(logged[0].find("Call LoadData before call SetData"), std::string::npos);
    MessageBox::clearRecorded();
    EXPECT_TRUE(MessageBox::recorded().empty());
}

// The offscreen driver has a window but no screen: the box must not block.
TEST(MessageBox, AnOffscreenWindowDoesNotBlock) {
    // SDL reads this variable when the video subsystem starts, so it has to be set before
    // SDL_InitSubSystem.
    test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 32, 32, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    MessageBox::clearRecorded();
    messageBox("no screen", "Error");
    // Reaching this line shows that the call returned; the count shows that having a window did
    // not bypass the record.
    EXPECT_EQ(MessageBox::recorded().size(), 1u);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    MessageBox::clearRecorded();
}

} // namespace
} // namespace zx
