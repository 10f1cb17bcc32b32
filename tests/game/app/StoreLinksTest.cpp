/*
 * Checks which addresses Commons::OpenURL passes on to the host, using the recorded calls as
 * evidence. The built-in links must get through unchanged, and anything that is not a web address
 * must cause no call.
 */
#include "game/app/StoreLinks.h"

#include <string>

#include <gtest/gtest.h>

#include "game/app/Commons.h"
#include "host/HostBridge.h"
#include "tests/support/GameFixture.h"

namespace zx::game {
namespace {

class StoreLinksTest : public test::GameFixture {};

TEST_F(StoreLinksTest, EveryAddressIsAWebAddressAndReachesTheHost) {
    for (const char* url :
         {StoreLinks::kGamePage, StoreLinks::kOtherTitles, StoreLinks::kDownLink}) {
        EXPECT_TRUE(isWebAddress(url)) << url;
        // A search from position 0 that returns 0 is a starts-with test. It is stricter than
        // OpenURL, which also takes plain http.
        EXPECT_EQ(std::string(url).rfind("https://", 0), 0u) << url;
        host.clear();
        Commons::OpenURL(url);
        ASSERT_EQ(host.callsOf("OpenURL").size(), 1u) << url;
        EXPECT_EQ(host.callsOf("OpenURL")[0].args[0], url);
    }
    EXPECT_EQ(Commons::GetDownLink(), StoreLinks::kDownLink);
}

TEST_F(StoreLinksTest, AnythingButAWebAddressIsNeverHandedToTheHost) {
    // Covers other schemes, a missing host, a space inside the address and a space before it.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://", "",
                            "https://a b", "market://details?id=x", " https://a"}) {
        host.clear();
        Commons::OpenURL(url);
        EXPECT_TRUE(host.callsOf("OpenURL").empty()) << url;
    }
    host.clear();
    Commons::OpenURL("HTTP://Example.com/a?b=c");
    EXPECT_EQ(host.callsOf("OpenURL").size(), 1u) << "the scheme in any case";
}

} // namespace
} // namespace zx::game
