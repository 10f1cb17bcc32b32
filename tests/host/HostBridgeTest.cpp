/*
 * Checks the table of host operations and the gate in front of every host. HostBridge::call()
 * looks an operation up by name and compares the number of arguments; only a call that passes both
 * reaches the host's own answer(). EchoHost records what got that far and LogCapture records what
 * was said about the rest, so a test can tell a refusal from an empty answer. The last test shows
 * a host that skips whatever it is asked.
 */
#include "host/HostBridge.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "host/UnreachableHost.h"

namespace zx {
namespace {

// Answers every checked call with its name, so a test sees what got through.
class EchoHost final : public HostBridge {
public:
    // Holds the operations in the order they reached answer(). A call refused earlier leaves no
    // trace here.
    std::vector<std::string> seen;

protected:
    std::optional<std::string> answer(const HostOperation& op,
                                      const std::vector<std::string>&) override {
        seen.emplace_back(op.name);
        // An operation without a text gives an empty string and not nullopt, because nullopt is
        // how a caller sees a refusal.
        return op.returnsText ? std::string(op.name) : std::string();
    }
};

// Collects the log lines said while it lives.
class LogCapture final {
public:
    // The sink keeps this object's address, so it has to be taken out again before the object
    // goes.
    LogCapture() {
        previous_ =
            Log::setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // Puts back the sink that was there before, so nested captures have to end in the reverse
    // order of their start.
    ~LogCapture() { Log::setSink(std::move(previous_)); }
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

TEST(HostOperationsTest, TableHoldsEveryOperationOnceWithItsShape) {
    struct Case {
        const char* name;
        int args;
        bool text;
        const char* signature;
    };
    // The signature follows from the other two columns: one String parameter for each argument,
    // then String if a text comes back and V if not. Two arguments without a text give
    // "(Ljava/lang/String;Ljava/lang/String;)V".
    const std::vector<Case> cases = {
        {"Encode_data", 1, true, "(Ljava/lang/String;)Ljava/lang/String;"},
        {"Decode_data", 1, true, "(Ljava/lang/String;)Ljava/lang/String;"},
        {"getStringFromKey", 2, true, "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"},
        {"GetPreferredLanguage", 0, true, "()Ljava/lang/String;"},
        {"GetPreferredLanguageDteail", 0, true, "()Ljava/lang/String;"},
        {"getDayMMdd", 0, true, "()Ljava/lang/String;"},
        {"getTimeHHMM", 0, true, "()Ljava/lang/String;"},
        {"OpenURL", 1, false, "(Ljava/lang/String;)V"},
        {"showLoading", 0, false, "()V"},
        {"hideLoading", 0, false, "()V"},
        {"localpush", 2, false, "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"LogEvent", 2, false, "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"ShareSNS", 2, false, "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"GooglePlusLogIn", 0, false, "()V"},
        {"GooglePlusLogOut", 0, false, "()V"},
        {"isSignInPlus", 0, true, "()Ljava/lang/String;"},
        {"RecordScore", 2, false, "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"ShowLeaderboard", 0, false, "()V"},
        {"ShowAchievements", 0, false, "()V"},
        {"AchievementsClear", 1, false, "(Ljava/lang/String;)V"},
        {"SaveDataForCloud", 1, false, "(Ljava/lang/String;)V"},
        {"LoadDataForCloud", 0, false, "()V"},
        {"LoadDataSuccess", 0, true, "()Ljava/lang/String;"},
        {"CheckLoadDataForCloud", 0, true, "()Ljava/lang/String;"},
        {"InitAd", 0, false, "()V"},
        {"HideBannerAd", 2, false, "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"InitFullAd", 0, false, "()V"},
        {"ReadyFullAd", 0, false, "()V"},
        {"isViedeoAd", 0, true, "()Ljava/lang/String;"},
        {"ShowVideoReward", 0, false, "()V"},
        {"GetVideoRewardCallBackStatus", 0, true, "()Ljava/lang/String;"},
        {"ShowPrelude", 0, false, "()V"},
        {"HidePrelude", 0, false, "()V"},
        {"GifizShow", 0, false, "()V"},
        {"ShowMetaps", 0, false, "()V"},
        {"GetMetapsResult", 0, true, "()Ljava/lang/String;"},
        {"DoneMetapsResult", 0, false, "()V"},
        {"GoFinishClose", 0, false, "()V"},
    };
    // Equal sizes here, a successful look-up for each name and the count of distinct names at the
    // end prove together that the table holds these operations once each and no others.
    ASSERT_EQ(hostOperations().size(), cases.size());
    std::set<std::string_view> names;
    for (const Case& c : cases) {
        const HostOperation* op = findHostOperation(c.name);
        ASSERT_NE(op, nullptr) << c.name;
        EXPECT_EQ(op->argCount, c.args) << c.name;
        EXPECT_EQ(op->returnsText, c.text) << c.name;
        EXPECT_EQ(op->jniSignature(), c.signature) << c.name;
        names.insert(op->name);
    }
    EXPECT_EQ(names.size(), cases.size());
}

TEST(HostBridgeTest, UnknownOperationsAndWrongArgumentCountsAreRefusedAndLogged) {
    EchoHost host;
    LogCapture log;
    const std::vector<std::pair<std::string, std::vector<std::string>>> refused = {
        {"GetPreferredLanguageDetail", {}}, // the host spells it "Dteail"
        {"isVideoAd", {}},                  // the host spells it "isViedeoAd"
        {"getdaymmdd", {}},                 // names are case-sensitive
        {"", {}},
        {"OpenURL", {}},
        {"OpenURL", {"https://a", "https://b"}},
        {"getStringFromKey", {"key"}},
        {"getDayMMdd", {"extra"}},
    };
    for (const auto& [op, args] : refused)
        EXPECT_EQ(host.call(op, args), std::nullopt) << op;
    // A refusal has to happen before answer() is reached, so a host never sees a malformed call.
    EXPECT_TRUE(host.seen.empty());
    // Each refused call says so in exactly one line.
    EXPECT_EQ(log.lines.size(), refused.size());

    EXPECT_EQ(host.call("isViedeoAd", {}), "isViedeoAd");
    // An accepted operation without a text answers "", which differs from the nullopt of the
    // refused calls above.
    EXPECT_EQ(host.call("OpenURL", {"https://a"}), "");
    EXPECT_EQ(host.seen, (std::vector<std::string>{"isViedeoAd", "OpenURL"}));
}

TEST(UnreachableHostTest, EveryOperationIsSkipped) {
    UnreachableHost host;
    for (const HostOperation& op : hostOperations()) {
        // The argument count is made to match, so the nullopt comes from this host and not from
        // the check of the arguments.
        const std::vector<std::string> args(static_cast<std::size_t>(op.argCount), "x");
        EXPECT_EQ(host.call(op.name, args), std::nullopt) << op.name;
    }
}

} // namespace
} // namespace zx
