#pragma once

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include "engine/platform/UserDefault.h"
#include "host/desktop/DataCodec.h"
#include "tests/support/ChildProcess.h"

namespace zx::test {

// The game as a player starts it: the real zumbrelix program, run to its end
// with its own data folder, and what it left there.

// 2026-12-23 12:00:00 UTC: every run starts its clock here unless it says.
inline constexpr double kStartTime = 1'798'027'200.0;
inline const std::string kStartTimeText = "1798027200";

inline std::string programPath() {
    const char* path = std::getenv("ZX_PROGRAM");
    return path ? path : "zumbrelix";
}

inline RunOutput runGame(const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {},
                         std::chrono::seconds timeout = std::chrono::seconds(120)) {
    ChildSpec spec;
    spec.argv = {programPath()};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    spec.env = env;
    return runToEnd(spec, timeout);
}

struct JsonDelete {
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDelete>;

inline JsonPtr parseJson(const std::string& text) {
    const char* end = nullptr;
    return JsonPtr(cJSON_ParseWithOpts(text.c_str(), &end, 1));
}

// The member as a number, or nothing when it is missing or not a number.
inline std::optional<double> numberOf(const cJSON* object, const char* key) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    if (!cJSON_IsNumber(item))
        return std::nullopt;
    return item->valuedouble;
}

// The record stored under key in the data folder's save store, decoded as
// the game wrote it; null when there is none.
inline JsonPtr storedRecord(const std::string& dataDir, const std::string& key) {
    const UserDefault store(dataDir);
    const std::optional<std::string> text = DataCodec::decode(store.getStringForKey(key));
    return text ? parseJson(*text) : nullptr;
}

inline std::optional<double> storedNumber(const std::string& dataDir, const std::string& key,
                                          const char* member) {
    const JsonPtr record = storedRecord(dataDir, key);
    return record ? numberOf(record.get(), member) : std::nullopt;
}

// The record keys, in the order the game saves them.
inline const std::vector<std::string> kRecordKeys = {
    "Energy",       "Money",      "Social",    "Level",  "GameHelper", "Ad",
    "CrossPromote", "HeroWeapon", "HeroSkill", "Invest", "Stage"};

// What a new player does about the skill gauge in a run: closes the page
// of the first full gauge at pageAt, then at each of commandsAt enters Up,
// Down and the star in the command window (a Thunder ball; after three
// balls the gauge rests). Taps along the lanes keep out of those windows so
// they press none of the window's buttons.
struct SkillTaps {
    double pageAt;
    std::vector<double> commandsAt;

    std::string script() const {
        std::string s = "at " + std::to_string(pageAt) + " tap 160 102\n";
        for (const double at : commandsAt)
            s += "at " + std::to_string(at) + " tap 160 415\nat " + std::to_string(at + 0.5) +
                 " tap 160 265\nat " + std::to_string(at + 1) + " tap 160 165\n";
        return s;
    }
    bool busy(double at) const {
        for (const double command : commandsAt)
            if (at >= command - 3 && at <= command + 2)
                return true;
        return false;
    }
    // Four taps a second along the lanes from `from` for `seconds`.
    std::string laneTaps(double from, int seconds) const {
        std::string s;
        for (int i = 0; i < 4 * seconds; ++i) {
            const double at = from + i * 0.25;
            if (!busy(at))
                s += "at " + std::to_string(at) + " tap " + std::to_string(40 + (i * 37) % 240) +
                     " " + std::to_string(260 + (i * 13) % 60) + "\n";
        }
        return s;
    }
};

} // namespace zx::test
