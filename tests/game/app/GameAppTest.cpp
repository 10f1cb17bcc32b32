/*
 * Checks how day, play and social counts become usage events. The function is static and returns
 * its list, so no fixture, host or launch is needed. Each counter yields two neighbouring pairs,
 * which puts the bucket names at indexes 1, 3 and 5.
 */
#include "game/app/GameApp.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

namespace zx::game {
namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

TEST(GameAppUsage, EachCounterSendsItsCountThenItsBucket) {
    EXPECT_EQ(GameApp::UsageEvents(0, 0, 0), (Events{{"DAY_COUNT", "0"},
                                                     {"DAY_COUNT1", "-"},
                                                     {"PLAY_COUNT", "0"},
                                                     {"PLAY_COUNT0_5", "-"},
                                                     {"SOCIAL_COUNT", "0"},
                                                     {"SOCIAL_COUNT2_5", "-"}}));
}

TEST(GameAppUsage, BucketEdges) {
    struct Case {
        int day, play, social;
        const char *dayBucket, *playBucket, *socialBucket;
    };
    // Upper edges belong to the lower bucket: 200 plays fall in 100_200 and 201 in 200_. Counts
    // below a counter's first bucket, negative ones included, still land in it, as a social count
    // of 1 does in 2_5.
    const std::vector<Case> cases = {
        {-3, -1, -9, "DAY_COUNT1", "PLAY_COUNT0_5", "SOCIAL_COUNT2_5"},
        {2, 6, 6, "DAY_COUNT2", "PLAY_COUNT5_10", "SOCIAL_COUNT5_10"},
        {5, 200, 10, "DAY_COUNT5", "PLAY_COUNT100_200", "SOCIAL_COUNT5_10"},
        {6, 201, 11, "DAY_COUNT6_", "PLAY_COUNT200_", "SOCIAL_COUNT10_"},
        {3, 50, 1, "DAY_COUNT3", "PLAY_COUNT30_50", "SOCIAL_COUNT2_5"},
        {4, 51, 5, "DAY_COUNT4", "PLAY_COUNT50_100", "SOCIAL_COUNT2_5"},
    };
    for (const auto& c : cases) {
        const Events e = GameApp::UsageEvents(c.day, c.play, c.social);
        // Asserted, not just expected, because the lines below index up to 5.
        ASSERT_EQ(e.size(), 6u);
        EXPECT_EQ(e[1].first, c.dayBucket);
        EXPECT_EQ(e[3].first, c.playBucket);
        EXPECT_EQ(e[5].first, c.socialBucket);
        // The count is sent unclamped: -1 plays go out as "-1" although the bucket is the lowest.
        EXPECT_EQ(e[2].second, std::to_string(c.play));
    }
}

} // namespace
} // namespace zx::game
