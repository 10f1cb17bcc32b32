/*
 * Checks that a live Application can be found through getInstance() and that its language code is
 * worked out from environment variables. Constructing the counting subclass registers it and
 * destroying it clears the pointer again, so a test must not leave an instance behind for the next
 * one.
 */
#include "engine/platform/Application.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/platform/ScopedEnv.h"

namespace zx {
namespace {

class TestApp : public Application {
public:
    // The comma expression counts the call first and then yields true, whatever the count is.
    bool applicationDidFinishLaunching() override { return ++launched, true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int launched = 0, background = 0, foreground = 0;
};

TEST(Application, TheLiveApplicationIsFoundUntilItIsDestroyed) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        TestApp app;
        ASSERT_EQ(Application::getInstance(), &app);
        Application* base = Application::getInstance();
        EXPECT_TRUE(base->applicationDidFinishLaunching());
        base->applicationDidEnterBackground();
        base->applicationWillEnterForeground();
        EXPECT_EQ(app.launched + app.background + app.foreground, 3);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(Application, TheLanguageCodeComesFromTheEnvironment) {
    const struct {
        const char* language;
        const char* lcAll;
        const char* lang;
        const char* code;
    } cases[] = {
        {"", "", "ko_KR.UTF-8", "ko"},
        {"", "", "ja_JP", "ja"},
        {"", "", "pt-BR", "pt"},
        {"", "", "DE_de", "de"},
        {"fr:en", "", "ko_KR.UTF-8", "fr"},
        {"", "th_TH.UTF-8", "ko_KR.UTF-8", "th"},
        {"", "C.UTF-8", "ru_RU.UTF-8", "en"}, // LC_ALL=C decides: the C locale
        {"", "", "C", "en"},
        {"", "", "POSIX", "en"},
        {"", "", "", "en"},
    };
    TestApp app;
    // Null removes the variables, so the locale of the machine running the test cannot decide a
    // case. LC_MESSAGES then stays unset throughout.
    test::ScopedEnv language("LANGUAGE", nullptr), lcAll("LC_ALL", nullptr),
        messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
    for (const auto& c : cases) {
        // An empty string leaves the variable set but empty, which the lookup must treat as unset:
        // with LANGUAGE and LC_ALL empty, "DE_de" in LANG gives "de".
        language.set(c.language);
        lcAll.set(c.lcAll);
        lang.set(c.lang);
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code)
            << c.language << "|" << c.lcAll << "|" << c.lang;
    }
}

} // namespace
} // namespace zx
