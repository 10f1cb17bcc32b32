/*
 * Drives the desktop host by operation name and checks its answers, the files it keeps and the
 * lines it logs. Each test has an empty data folder and a virtual clock starting at kMonday, so a
 * delay passes only when the test moves the clock. Sign-in, scores, the cloud copy and rewards are
 * kept in files under the folder's "host" part; the loading and quit flags last only as long as
 * the object. Building another host on the same folder therefore plays a restart, which is how the
 * tests tell the two kinds of state apart.
 */
#include "host/desktop/DesktopHost.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "host/desktop/DataCodec.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// 2026-01-05 09:07:30 UTC.
constexpr double kMonday = 1767604050;

std::string fixtures() {
    const char* folder = std::getenv("ZX_HOST_FIXTURES");
    // An unset variable becomes an empty path, because a std::string cannot be built from a null
    // pointer.
    return folder != nullptr ? folder : "";
}

// A file that cannot be opened reads as an empty text, so a test that must tell a missing file
// from an empty one has to ask for its existence. Binary mode keeps the bytes as they are.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// host is built to read it.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The JSON lines of a record file, parsed.
std::vector<Json> readLines(const fs::path& path) {
    std::vector<Json> lines;
    std::istringstream in(readFile(path));
    // A line that does not parse stays in the list as a null entry. The size is therefore the
    // number of lines, and member() reads "<missing>" from such an entry.
    for (std::string line; std::getline(in, line);)
        lines.emplace_back(cJSON_Parse(line.c_str()), &cJSON_Delete);
    return lines;
}

// Numbers are returned as text with the fraction cut off, so times and strings can be compared in
// the same way. An absent key, or a value of another kind, gives "<missing>".
std::string member(const Json& json, const char* key) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(json.get(), key);
    if (cJSON_IsString(item))
        return item->valuestring;
    if (cJSON_IsNumber(item))
        return std::to_string(static_cast<long long>(item->valuedouble));
    return "<missing>";
}

// Holds an environment variable at a value, or unset when the value is null, until the end of the
// scope. The environment belongs to the whole process, so scopes for the same name must end in
// reverse order.
class ScopedEnv final {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, since the pointer from getenv may no longer be valid after setenv. An
        // empty optional remembers that the variable was unset, which is not the same as empty.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/zx-host-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        data_ = pattern;
        // From here on time stands still until a test calls Clock::advance or Clock::set.
        Clock::useVirtual(kMonday);
        previousSink_ =
            Log::setSink([this](LogLevel, std::string_view line) { logLines_.emplace_back(line); });
    }
    void TearDown() override {
        // The sink refers to this fixture, so it is taken out before the fixture is destroyed.
        Log::setSink(std::move(previousSink_));
        Clock::useReal();
        // With an error code, remove_all reports a failure instead of throwing, so a cleanup
        // problem does not fail the test.
        std::error_code ignored;
        fs::remove_all(data_, ignored);
    }

    // Each host is built on the same data folder. In host = makeHost() the new host is complete
    // before the old one is destroyed, so whatever should survive must be on disk by the time the
    // call that changed it returns.
    std::unique_ptr<DesktopHost> makeHost(const std::string& language = "en") {
        return std::make_unique<DesktopHost>(data_.string(), fixtures(), language);
    }
    fs::path state(const char* name) const { return data_ / "host" / name; }
    bool logged(std::string_view part) const {
        for (const std::string& line : logLines_)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    fs::path data_;
    std::vector<std::string> logLines_;
    Log::Sink previousSink_;
};

TEST_F(DesktopHostTest, EveryOperationHasAnAnswer) {
    ScopedEnv tz("TZ", "UTC0");
    // Without a display an accepted address is only written down, so running the tests does not
    // open a browser.
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ::tzset();
    struct Case {
        const char* op;
        std::vector<std::string> args;
        const char* result;
    };
    // One host takes these in order, and the answers depend on it. The clock never moves, so the
    // load, the video and the offer are all still pending when asked about. "isViedeoAd" has to
    // come before "ShowVideoReward", because a video that is playing turns its answer to "0", and
    // "isSignInPlus" follows the log-out.
    const std::vector<Case> cases = {
        {"Encode_data", {"NODATA"}, "ZX1:Tk9EQVRB"},
        {"Decode_data", {"ZX1:Tk9EQVRB"}, "NODATA"},
        {"getStringFromKey", {"notice", "notice"}, "Notice"},
        {"GetPreferredLanguage", {}, "en"},
        {"GetPreferredLanguageDteail", {}, "en-US"},
        {"getDayMMdd", {}, "0105"},
        {"getTimeHHMM", {}, "0907"},
        {"OpenURL", {"https://example.com/zombie"}, ""},
        {"showLoading", {}, ""},
        {"hideLoading", {}, ""},
        {"localpush", {"600", "reminder"}, ""},
        {"LogEvent", {"INTRO_SCENE", "-"}, ""},
        {"ShareSNS", {"text", "/tmp/ScreenShot.jpg"}, ""},
        {"GooglePlusLogIn", {}, ""},
        {"GooglePlusLogOut", {}, ""},
        {"isSignInPlus", {}, "0"},
        {"RecordScore", {"1234", "G"}, ""},
        {"ShowLeaderboard", {}, ""},
        {"ShowAchievements", {}, ""},
        {"AchievementsClear", {"26"}, ""},
        {"SaveDataForCloud", {"{}"}, ""},
        {"LoadDataForCloud", {}, ""},
        {"LoadDataSuccess", {}, "nothing_data"}, // the load has not finished yet
        {"CheckLoadDataForCloud", {}, "0"},
        {"InitAd", {}, ""},
        {"HideBannerAd", {"0", "0"}, ""},
        {"InitFullAd", {}, ""},
        {"ReadyFullAd", {}, ""},
        {"isViedeoAd", {}, "1"},
        {"ShowVideoReward", {}, ""},
        {"GetVideoRewardCallBackStatus", {}, "nothing_data"},
        {"ShowPrelude", {}, ""},
        {"HidePrelude", {}, ""},
        {"GifizShow", {}, ""},
        {"ShowMetaps", {}, ""},
        {"GetMetapsResult", {}, "nothing_data"},
        {"DoneMetapsResult", {}, ""},
        {"GoFinishClose", {}, ""},
    };
    auto host = makeHost();
    std::set<std::string> covered;
    for (const Case& c : cases) {
        EXPECT_EQ(host->call(c.op, c.args), c.result) << c.op;
        EXPECT_EQ(host->callCount(c.op), 1) << c.op;
        covered.insert(c.op);
    }
    // Makes the test fail when an operation is added to the table without a case above.
    for (const HostOperation& op : hostOperations())
        EXPECT_TRUE(covered.count(std::string(op.name))) << "no case for " << op.name;
}

TEST_F(DesktopHostTest, RefusedCallsChangeNothing) {
    auto host = makeHost();
    // This name differs from the real operation only in the case of one letter, and that is enough
    // to be refused.
    EXPECT_EQ(host->call("GooglePlusLogin", {}), std::nullopt);
    EXPECT_EQ(host->call("SaveDataForCloud", {}), std::nullopt);
    EXPECT_EQ(host->call("RecordScore", {"10"}), std::nullopt);
    EXPECT_FALSE(host->isSignedIn());
    EXPECT_EQ(host->cloudSave(), std::nullopt);
    // The count covers accepted calls only: a refused one leaves it at 0.
    EXPECT_EQ(host->callCount("SaveDataForCloud"), 0);
}

TEST_F(DesktopHostTest, EncodedTextsDecodeToThemselves) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // The lengths of one, two and three bytes cover the endings of base64, with two pads, one and
    // none. The other texts bring in zero bytes, every byte value and bytes that are not UTF-8.
    const std::vector<std::string> texts = {
        "",
        "N",
        "NO",
        "NOD",
        "NODATA",
        "좀비 디펜스 🧟",
        bytes,
        std::string(3, '\0'),
        "{\n\t\"nCoin\":\t85.714285714285708,\n\t\"TIME_FLAG\":\t1767604050\n}",
        std::string(10000, 'x'),
    };
    auto host = makeHost();
    for (const std::string& text : texts) {
        const auto encoded = host->call("Encode_data", {text});
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(host->call("Decode_data", {*encoded}), text) << *encoded;
    }
}

TEST_F(DesktopHostTest, TextsThatAreNotEncodingsDecodeToEmpty) {
    // Stray bits, traced: before two pads only the top two bits of the second character count, and
    // h is 33, or 100001, which leaves 0001 over. Before one pad the top four bits of the third
    // count, and 9 is 61, or 111101, which leaves 01. Accepting these would let several encodings
    // stand for one text.
    const std::vector<std::string> invalid = {
        "",             // no tag
        "NODATA",       // a plain text
        "Tk9EQVRB",     // base64 without the tag
        "ZX2:Tk9EQVRB", // another version
        "ZX1:Tk9EQVR",  // length not a multiple of four
        "ZX1:Tk9E QVRB",
        "ZX1:Tk9EQVRB\n",
        "ZX1:Tk9E*VRB",
        "ZX1:T===",     // too much padding
        "ZX1:Tg=A",     // padding inside
        "ZX1:Tk==Tk9E", // padding before the end
        "ZX1:Th==",     // stray bits under the padding
        "ZX1:Tk9=",     // the same with one pad
    };
    auto host = makeHost();
    for (const std::string& text : invalid) {
        EXPECT_EQ(DataCodec::decode(text), std::nullopt) << text;
        // The operation answers "" here, just as it does for the encoding of an empty text. Only
        // the codec's nullopt and the log line tell the two apart.
        EXPECT_EQ(host->call("Decode_data", {text}), "") << text;
    }
    EXPECT_TRUE(logged("Decode_data"));
}

TEST_F(DesktopHostTest, TextsComeFromTheLanguageFileOrTheDefault) {
    struct Case {
        const char* language;
        const char* key;
        const char* fallback;
        const char* text;
    };
    // The fallback "d" appears in none of the expected file texts, so getting it back shows that
    // the default was used.
    const std::vector<Case> cases = {
        {"en", "notice", "d", "Notice"},     {"en", "missing", "the default", "the default"},
        {"en", "NOTICE", "d", "d"},                                     // keys are case-sensitive
        {"en", "Notice", "d", "wrong case"}, {"en", "count", "d", "d"}, // not a text
        {"ko", "notice", "d", "알림"},       {"ko", "coin_sucess", "d", "열쇠 2개를 받았습니다 🔑"},
        {"ko", "get_metaps", "d", "d"},  // only in English: not borrowed
        {"xx", "notice", "d", "Notice"}, // no file: English
        {"fr", "notice", "d", "Notice"}, // damaged file: English
    };
    for (const Case& c : cases) {
        auto host = makeHost(c.language);
        EXPECT_EQ(host->call("getStringFromKey", {c.key, c.fallback}), c.text)
            << c.language << " " << c.key;
    }
    // The first of two equal keys counts.
    EXPECT_EQ(makeHost()->call("getStringFromKey", {"notice", ""}), "Notice");
    // No texts at all: every look-up gives its default.
    DesktopHost bare(data_.string(), (data_ / "nowhere").string(), "ko");
    EXPECT_EQ(bare.call("getStringFromKey", {"notice", "notice"}), "notice");
}

TEST_F(DesktopHostTest, KeysWithoutATextAreNotedOnceEach) {
    auto host = makeHost();
    // Each key is its own default. "notice" has a text and is not noted, "count" is present but is
    // not a text, and "missing" is asked for twice yet noted once.
    for (const char* key : {"notice", "missing", "NOTICE", "missing", "count", "notice"})
        host->call("getStringFromKey", {key, key});
    EXPECT_EQ(host->missingTextKeys(), (std::set<std::string>{"NOTICE", "count", "missing"}));
    EXPECT_TRUE(logged("no text for \"missing\""));
}

TEST_F(DesktopHostTest, LanguageComesFromTheConstructorAsATwoLetterCode) {
    // An encoding suffix is dropped and the long form takes a hyphen, so "ko_KR.UTF-8" gives "ko"
    // and "ko-KR". Where just the language is given, a usual region is added, but "nl" stays as it
    // is. An empty text, a whole word and "C" all give English.
    const std::vector<std::vector<std::string>> cases = {
        // given, GetPreferredLanguage, GetPreferredLanguageDteail
        {"ko", "ko", "ko-KR"},      {"ko_KR.UTF-8", "ko", "ko-KR"}, {"JA", "ja", "ja-JP"},
        {"zh", "zh", "zh-Hans-CN"}, {"de-DE", "de", "de-DE"},       {"nl", "nl", "nl"},
        {"", "en", "en-US"},        {"english", "en", "en-US"},     {"C", "en", "en-US"},
    };
    for (const auto& c : cases) {
        auto host = makeHost(c[0]);
        EXPECT_EQ(host->call("GetPreferredLanguage", {}), c[1]) << c[0];
        EXPECT_EQ(host->call("GetPreferredLanguageDteail", {}), c[2]) << c[0];
    }
}

TEST_F(DesktopHostTest, LanguageOfTheEnvironmentFollowsLocalePrecedence) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
    };
    // The first variable that is not empty decides, in the order LC_ALL, LC_MESSAGES, LANG. It
    // decides even when it names no language: "C.UTF-8" in LC_ALL gives English although LANG says
    // Korean.
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "ko_KR.UTF-8", "ko"},
        {nullptr, "ja_JP.UTF-8", "ko_KR.UTF-8", "ja"},
        {"fr_FR.UTF-8", "ja_JP.UTF-8", "ko_KR.UTF-8", "fr"},
        {"", "", "de_DE@euro", "de"}, // empty variables do not count
        {"C.UTF-8", nullptr, "ko_KR.UTF-8", "en"},
        {nullptr, "POSIX", nullptr, "en"},
    };
    // Cleared so that a value set on the machine running the tests cannot play a part.
    ScopedEnv language("LANGUAGE", nullptr);
    for (const Case& c : cases) {
        ScopedEnv all("LC_ALL", c.lcAll);
        ScopedEnv messages("LC_MESSAGES", c.lcMessages);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(DesktopHost::languageFromEnvironment(), c.code)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST_F(DesktopHostTest, DayAndTimeAreTheLocalDateOfTheClock) {
    struct Case {
        const char* tz;
        double now;
        const char* day;
        const char* time;
    };
    // A TZ value states what to add to reach UTC, so "KST-9" is nine hours ahead of it. The times
    // 1798761599 and 1798761600 are the last second of 2026 and the first of 2027 in UTC, where
    // both texts must turn over together.
    const std::vector<Case> cases = {
        {"UTC0", kMonday, "0105", "0907"},
        {"UTC0", 1798761599, "1231", "2359"},
        {"UTC0", 1798761600, "0101", "0000"},
        {"KST-9", 1798731000, "0101", "0030"}, // 15:30 UTC is already tomorrow in Seoul
        {"KST-9", kMonday + 0.999, "0105", "1807"},
    };
    auto host = makeHost();
    for (const Case& c : cases) {
        // The C library takes up a new TZ with tzset, so the variable is set first. The call after
        // the loop does the same for the value that the last scope has put back.
        ScopedEnv tz("TZ", c.tz);
        ::tzset();
        Clock::set(c.now);
        EXPECT_EQ(host->call("getDayMMdd", {}), c.day) << c.tz << " " << c.now;
        EXPECT_EQ(host->call("getTimeHHMM", {}), c.time) << c.tz << " " << c.now;
    }
    ::tzset();
}

TEST_F(DesktopHostTest, OpenUrlRefusesEverythingButWebAddresses) {
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"file:///etc/passwd", "refused"},
        {"javascript:alert(document.cookie)", "refused"},
        {"ftp://example.com/", "refused"},
        {"market://details?id=zumbrelix", "refused"},
        {"https://", "refused"},
        {"https://example.com/a b", "refused"},
        {"https://example.com/\n", "refused"},
        {"", "refused"},
        {" https://example.com", "refused"},
        {"http://example.com/", "logged"}, // accepted, but no display to open it on
        {"HTTPS://example.com/store", "logged"},
    };
    auto host = makeHost();
    // The answer is "" whatever becomes of the address, so the outcome has to be read from the
    // record file. It gets one line for each call, refused ones included, in the order of the
    // calls.
    for (const auto& [url, outcome] : cases)
        EXPECT_EQ(host->call("OpenURL", {url}), "") << url;
    const auto lines = readLines(state("urls.jsonl"));
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(member(lines[i], "url"), cases[i].first);
        EXPECT_EQ(member(lines[i], "result"), cases[i].second) << cases[i].first;
    }
    EXPECT_TRUE(logged("OpenURL refused \"file:///etc/passwd\""));
}

TEST_F(DesktopHostTest, OpenUrlStartsTheOpenerWithTheAddressAsOneArgumentAndNoShell) {
    // A stand-in opener that writes down how many arguments it got and the first.
    const fs::path opener = data_ / "opener";
    // $0 is the script's own path, so its output lands in "opener.args" beside it. No newline
    // follows the address, which is why the text expected below ends with the bare URL.
    writeFile(opener, "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.args\"\n");
    fs::permissions(opener, fs::perms::owner_all);
    // The variable only needs a value here: without one the host would log the address and start
    // nothing. The script itself does not use a display.
    ScopedEnv display("DISPLAY", ":99");
    auto host = makeHost();
    DesktopHostSettings settings = host->settings();
    // Only the opener is changed, because the settings were copied from the host first; the other
    // values stay as they were.
    settings.urlOpener = opener.string();
    host->setSettings(settings);

    const fs::path planted = data_ / "planted";
    // ${IFS} gives a shell a word gap without a space, as an address with a space would be refused
    // before the opener is reached. If a shell ever read this text, one of the two touch commands
    // would create the planted file.
    const std::string url = "https://example.com/?a=1;touch${IFS}" + planted.string() +
                            "&b=$(touch${IFS}" + planted.string() + ")|`id`";
    EXPECT_EQ(host->call("OpenURL", {url}), "");
    // The opener runs as a process of its own, so its output can be read only after it has ended.
    host->waitForUrlOpeners();
    EXPECT_EQ(readFile(data_ / "opener.args"), "1\n" + url);
    EXPECT_FALSE(fs::exists(planted));
    const auto lines = readLines(state("urls.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(member(lines[0], "result"), "opened");

    // An opener that does not exist is a logged failure, not a crash.
    settings.urlOpener = (data_ / "no-such-opener").string();
    host->setSettings(settings);
    EXPECT_EQ(host->call("OpenURL", {"https://example.com/"}), "");
    // The file still holds the line of the first call, so the newest result is the last line.
    EXPECT_EQ(member(readLines(state("urls.jsonl")).back(), "result"), "failed");
}

TEST_F(DesktopHostTest, LoadingAndQuitFlagsBelongToTheRunningProgram) {
    auto host = makeHost();
    EXPECT_FALSE(host->isLoading());
    host->call("showLoading", {});
    EXPECT_TRUE(host->isLoading());
    host->call("hideLoading", {});
    EXPECT_FALSE(host->isLoading());
    // Left on when the host is replaced, so the check after the restart shows that the flag was
    // not carried over.
    host->call("showLoading", {});
    EXPECT_FALSE(host->quitRequested());
    host->call("GoFinishClose", {});
    EXPECT_TRUE(host->quitRequested());
    // A new start neither quits at once nor shows a busy indicator.
    host = makeHost();
    EXPECT_FALSE(host->quitRequested());
    EXPECT_FALSE(host->isLoading());
}

TEST_F(DesktopHostTest, EventsAreRecordedAsJsonLines) {
    auto host = makeHost();
    host->call("LogEvent", {"DAY_COUNT", "0"});
    host->call("LogEvent", {"PLAY_COUNT0_5", "-"});
    host->call("localpush", {"10800", "보물 상자를 열 수 있어요"});
    host->call("localpush", {"-5", "overdue"});
    host->call("localpush", {"soon", "refused"});
    host->call("ShareSNS", {"I killed 300 zombies #Zumbrelix \nhttps://x/zombie_downlink.php",
                            "/data/ScreenShot.jpg"});

    const auto events = readLines(state("analytics.jsonl"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(member(events[0], "name"), "DAY_COUNT");
    EXPECT_EQ(member(events[0], "value"), "0");
    // The recorded time comes from the virtual clock, which has not moved since kMonday.
    EXPECT_EQ(member(events[0], "time"), "1767604050");
    EXPECT_EQ(member(events[1], "name"), "PLAY_COUNT0_5");

    const auto pushes = readLines(state("notifications.jsonl"));
    // Three were asked for, but "soon" is not a number of seconds and leaves only a log line.
    ASSERT_EQ(pushes.size(), 2u);
    // The due time is the present plus the delay given, here three hours. A negative delay is not
    // allowed to lie in the past.
    EXPECT_EQ(member(pushes[0], "due"), std::to_string(1767604050 + 10800));
    EXPECT_EQ(member(pushes[0], "message"), "보물 상자를 열 수 있어요");
    EXPECT_EQ(member(pushes[1], "due"), "1767604050"); // already due: at once
    EXPECT_TRUE(logged("localpush refused"));

    const auto shares = readLines(state("shares.jsonl"));
    // The shared text contains a line break, yet it has to stay on one line of the file, since one
    // line is one record.
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(member(shares[0], "text"),
              "I killed 300 zombies #Zumbrelix \nhttps://x/zombie_downlink.php");
    EXPECT_EQ(member(shares[0], "picture"), "/data/ScreenShot.jpg");
}

TEST_F(DesktopHostTest, GameServiceStateSurvivesARestart) {
    auto host = makeHost();
    host->call("GooglePlusLogIn", {});
    EXPECT_EQ(host->call("isSignInPlus", {}), "1");
    // Scores are compared by value, not as text, because as text "900" would beat "1200". A score
    // that is not wholly digits, or an empty board name, changes nothing. The last one does not
    // fit in 64 bits and must still keep all its digits.
    const std::vector<std::pair<std::string, std::string>> scores = {
        {"500", "G"},     {"1200", "G"},     {"900", "G"}, // the best stays
        {"37", "stage3"}, {"abc", "stage3"}, {"12x", "stage3"},
        {"", "stage3"},   {"5", ""},         {"99999999999999999999", "total"},
    };
    for (const auto& [score, board] : scores)
        host->call("RecordScore", {score, board});
    // A repeated id counts once and an empty one is dropped, so four calls leave two achievements.
    for (const char* id : {"26", "3", "26", ""})
        host->call("AchievementsClear", {id});

    host = makeHost();
    EXPECT_EQ(host->call("isSignInPlus", {}), "1");
    EXPECT_EQ(host->bestScore("G"), "1200");
    EXPECT_EQ(host->bestScore("stage3"), "37");
    EXPECT_EQ(host->bestScore("total"), "99999999999999999999");
    EXPECT_EQ(host->bestScore(""), std::nullopt);
    EXPECT_EQ(host->achievements(), (std::set<std::string>{"26", "3"}));

    // Logging out is stored as well, while the scores stay: they do not depend on being signed in.
    host->call("GooglePlusLogOut", {});
    host = makeHost();
    EXPECT_EQ(host->call("isSignInPlus", {}), "0");
    EXPECT_EQ(host->bestScore("G"), "1200");
}

TEST_F(DesktopHostTest, CloudLoadFinishesAfterItsDelayAndHandsOverTheSavedText) {
    const std::string cloudText = R"({"Energy":{"nNowEnergy":3}, "Money":{"nCoin":120}})";
    auto host = makeHost();
    host->call("SaveDataForCloud", {cloudText});
    host->call("LoadDataForCloud", {});
    EXPECT_EQ(host->call("CheckLoadDataForCloud", {}), "0");
    // The load takes two seconds by default. At 1.5 it is still under way, and because the due
    // time is kept on disk, the restart does not begin the wait again: another 0.5 is enough.
    Clock::advance(1.5);
    EXPECT_EQ(host->call("CheckLoadDataForCloud", {}), "0");

    // The program stops and starts again while the load is under way.
    host = makeHost();
    EXPECT_EQ(host->call("CheckLoadDataForCloud", {}), "0");
    Clock::advance(0.5);
    EXPECT_EQ(host->call("CheckLoadDataForCloud", {}), "1");
    EXPECT_EQ(host->call("CheckLoadDataForCloud", {}), "1"); // until it is fetched
    EXPECT_EQ(host->call("LoadDataSuccess", {}), cloudText);
    // Fetched: the load is over.
    EXPECT_EQ(host->call("CheckLoadDataForCloud", {}), "0");
    EXPECT_EQ(host->call("LoadDataSuccess", {}), "nothing_data");
    // Fetching ends the load but does not use up the copy, which can be loaded again.
    EXPECT_EQ(makeHost()->cloudSave(), cloudText);
}

TEST_F(DesktopHostTest, TheCloudCopyComesBackByteForByte) {
    // The length of 27 takes in the zero byte, at which the literal would otherwise end. That byte
    // and \xFF could not pass through a JSON text as they are, so this checks that the copy is
    // stored in a form that keeps them.
    const std::string text = std::string("{\"a\":\"nul\0inside\", \"b\":\"\xFF\"}", 27) + "좀비";
    makeHost()->call("SaveDataForCloud", {text});
    EXPECT_EQ(makeHost()->cloudSave(), text);
}

TEST_F(DesktopHostTest, CloudLoadWithNothingSavedFinishesWithNothingData) {
    auto host = makeHost();
    DesktopHostSettings settings;
    settings.cloudLoadDelay = 10;
    host->setSettings(settings);
    host->call("LoadDataForCloud", {});
    Clock::advance(9);
    EXPECT_EQ(host->call("CheckLoadDataForCloud", {}), "0");
    // The load is finished at exactly 10 seconds, not only after them.
    Clock::advance(1);
    // "1" says that the load has finished, not that there is something in it. The caller learns
    // that from the fetch, which gives "nothing_data".
    EXPECT_EQ(host->call("CheckLoadDataForCloud", {}), "1");
    EXPECT_EQ(host->call("LoadDataSuccess", {}), "nothing_data");
}

TEST_F(DesktopHostTest, RewardVideoReportsEachCompletedVideoExactlyOnce) {
    auto host = makeHost();
    EXPECT_EQ(host->call("isViedeoAd", {}), "1");
    host->call("ShowVideoReward", {});
    EXPECT_EQ(host->call("isViedeoAd", {}), "0"); // one video at a time
    EXPECT_EQ(host->call("GetVideoRewardCallBackStatus", {}), "nothing_data");
    Clock::advance(1);
    host = makeHost(); // a restart while it plays
    EXPECT_EQ(host->call("GetVideoRewardCallBackStatus", {}), "nothing_data");
    // With the second that passed before the restart this makes two, so the playing time is
    // counted across hosts.
    Clock::advance(1);
    EXPECT_EQ(host->call("GetVideoRewardCallBackStatus", {}), "1");
    EXPECT_EQ(host->call("GetVideoRewardCallBackStatus", {}), "nothing_data");
    // Reporting the reward also clears it on disk. Otherwise each restart would pay the same video
    // again.
    EXPECT_EQ(makeHost()->call("GetVideoRewardCallBackStatus", {}), "nothing_data");

    // Closed early: nothing is owed.
    DesktopHostSettings settings;
    settings.videoCompletes = false;
    host->setSettings(settings);
    host->call("ShowVideoReward", {});
    // Well beyond the two seconds that were enough above, so the reward is truly absent and not
    // just late.
    Clock::advance(5);
    EXPECT_EQ(host->call("GetVideoRewardCallBackStatus", {}), "nothing_data");

    // No video to show: not offered and not started.
    settings.videoAvailable = false;
    host->setSettings(settings);
    EXPECT_EQ(host->call("isViedeoAd", {}), "0");
    // Called although no video was offered, to show that the host itself refuses and does not rely
    // on the caller having asked first.
    host->call("ShowVideoReward", {});
    Clock::advance(5);
    EXPECT_EQ(host->call("GetVideoRewardCallBackStatus", {}), "nothing_data");
}

TEST_F(DesktopHostTest, OfferWallPaysItsConfiguredResultUntilAcknowledged) {
    struct Case {
        const char* configured;
        const char* paid;
    };
    // The game treats anything but a positive amount as nothing to pay; the host
    // hands over whatever the wall paid.
    const std::vector<Case> cases = {
        {"120", "120"}, {"0", "0"}, {"abc", "abc"}, {"nothing_data", "nothing_data"}};
    for (const Case& c : cases) {
        // All cases share one data folder, so each must end with the acknowledgement, or its
        // payout would carry over into the next.
        auto host = makeHost();
        DesktopHostSettings settings;
        settings.offerResult = c.configured;
        host->setSettings(settings);
        host->call("ShowMetaps", {});
        EXPECT_EQ(host->call("GetMetapsResult", {}), "nothing_data") << c.configured;
        Clock::advance(2);
        // Unlike the video reward, reading does not use up the payout. It stays until
        // DoneMetapsResult, so a game that stops between reading and paying out can read it again.
        EXPECT_EQ(host->call("GetMetapsResult", {}), c.paid) << c.configured;
        host = makeHost(); // survives a restart until acknowledged
        EXPECT_EQ(host->call("GetMetapsResult", {}), c.paid) << c.configured;
        host->call("DoneMetapsResult", {});
        EXPECT_EQ(host->call("GetMetapsResult", {}), "nothing_data") << c.configured;
    }
}

TEST_F(DesktopHostTest, ASecondPayoutBeforeTheAcknowledgementAddsUp) {
    auto host = makeHost();
    DesktopHostSettings settings;
    settings.offerResult = "120";
    host->setSettings(settings);
    host->call("ShowMetaps", {});
    Clock::advance(2);
    EXPECT_EQ(host->call("GetMetapsResult", {}), "120");
    host->call("ShowMetaps", {});
    Clock::advance(2);
    // The first 120 was read but not acknowledged, so it is still owed and the second is added to
    // it: 120 + 120 = 240.
    EXPECT_EQ(host->call("GetMetapsResult", {}), "240");
}

TEST_F(DesktopHostTest, SettingsFileConfiguresTheServices) {
    // The settings are read when a host is built, so the folder and the file have to exist before
    // that.
    fs::create_directories(data_ / "host");
    writeFile(state("settings.json"),
              R"({"cloudLoadDelay": 0, "offerDelay": 30, "offerResult": "75",
                  "videoAvailable": false, "videoDelay": -3, "urlOpener": 7})");
    auto host = makeHost();
    EXPECT_EQ(host->settings().cloudLoadDelay, 0);
    EXPECT_EQ(host->settings().offerDelay, 30);
    // A member that cannot be used falls back to its own default and does not spoil the others, so
    // the good values in the same file still count.
    EXPECT_EQ(host->settings().offerResult, "75");
    EXPECT_FALSE(host->settings().videoAvailable);
    EXPECT_EQ(host->settings().videoDelay, DesktopHostSettings().videoDelay); // negative: ignored
    EXPECT_EQ(host->settings().urlOpener, "xdg-open");                        // not a text
    host->call("LoadDataForCloud", {});
    // A delay of 0 is over at once, without the clock having moved.
    EXPECT_EQ(host->call("CheckLoadDataForCloud", {}), "1");
    EXPECT_EQ(host->call("isViedeoAd", {}), "0");
}

TEST_F(DesktopHostTest, DamagedStateFilesAreSetAsideAndTreatedAsEmpty) {
    // The first 23 characters of the "ads.json" text are a valid object. The length of 31 keeps
    // the zero byte and the tail after it: a reader that stopped at the zero would accept the file
    // and pay out a reward.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"game_service.json", "{\"signedIn\": true, \"scores\": {\"G\": \"10\""}, // cut short
        {"cloud.json", "[\"save\", \"x\"]"},                                      // not an object
        {"ads.json", std::string("{\"videoRewardsOwed\": 1}\0garbage", 31)},
        {"settings.json", "\xFF\xFE{"},
    };
    fs::create_directories(data_ / "host");
    for (const auto& [name, text] : damaged)
        writeFile(state(name), text);
    auto host = makeHost();
    EXPECT_EQ(host->call("isSignInPlus", {}), "0");
    EXPECT_EQ(host->cloudSave(), std::nullopt);
    EXPECT_EQ(host->call("GetVideoRewardCallBackStatus", {}), "nothing_data");
    EXPECT_EQ(host->settings().offerResult, DesktopHostSettings().offerResult);
    for (const auto& [name, text] : damaged) {
        // The file is moved, not copied: the old name must be gone, and the same bytes must be
        // found under the new one, so nothing the player had is lost.
        EXPECT_FALSE(fs::exists(state(name))) << name;
        EXPECT_EQ(readFile(state(name).string() + ".damaged"), text) << name;
    }
    EXPECT_TRUE(logged("damaged"));
    // The next change writes a good file again.
    host->call("GooglePlusLogIn", {});
    EXPECT_EQ(makeHost()->call("isSignInPlus", {}), "1");
    // A second damaged copy gets a name of its own; the first is kept.
    writeFile(state("cloud.json"), "{broken");
    // Built only so that the files are read and set aside; the host is dropped at once.
    makeHost();
    EXPECT_EQ(readFile(state("cloud.json").string() + ".damaged"), "[\"save\", \"x\"]");
    EXPECT_EQ(readFile(state("cloud.json").string() + ".damaged-1"), "{broken");
}

TEST_F(DesktopHostTest, MembersOfTheWrongKindReadAsAbsent) {
    fs::create_directories(data_ / "host");
    // These files parse as objects, so they are judged member by member instead of being set
    // aside. "signedIn" has to be a boolean and a score a text of digits, which leaves "stage1".
    // Of the four achievements only "1" is a text that is not empty.
    writeFile(state("game_service.json"),
              R"({"signedIn": "yes", "scores": {"G": 10, "stage1": "5", "stage2": "x"},
                  "achievements": ["1", 2, "", {"id": "3"}]})");
    writeFile(state("cloud.json"), R"({"save": "not an encoding", "loadDue": "soon"})");
    // An owed count below zero reads as none, so no reward is reported.
    writeFile(state("ads.json"), R"({"videoRewardsOwed": -4, "offerPaid": false})");
    auto host = makeHost();
    EXPECT_FALSE(host->isSignedIn());
    EXPECT_EQ(host->bestScore("G"), std::nullopt);
    EXPECT_EQ(host->bestScore("stage1"), "5");
    EXPECT_EQ(host->bestScore("stage2"), std::nullopt);
    EXPECT_EQ(host->achievements(), (std::set<std::string>{"1"}));
    EXPECT_EQ(host->cloudSave(), std::nullopt);
    EXPECT_EQ(host->call("CheckLoadDataForCloud", {}), "0");
    EXPECT_EQ(host->call("GetVideoRewardCallBackStatus", {}), "nothing_data");
    EXPECT_EQ(host->call("GetMetapsResult", {}), "nothing_data");
}

TEST_F(DesktopHostTest, StateIsWrittenWholeWithNoTemporaryFilesLeft) {
    auto host = makeHost();
    host->call("SaveDataForCloud", {"first"});
    // The second save replaces an existing file, which has to work as well as creating one.
    host->call("SaveDataForCloud", {"second"});
    host->call("GooglePlusLogIn", {});
    host->call("ShowMetaps", {});
    for (const auto& entry : fs::directory_iterator(data_ / "host"))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    EXPECT_EQ(makeHost()->cloudSave(), "second");
}

TEST_F(DesktopHostTest, AnUnwritableDataFolderIsLoggedNotFatal) {
    const fs::path file = data_ / "file";
    // Nothing can be created beneath a plain file, whatever rights the user running the tests has,
    // so every write of this host fails.
    writeFile(file, "not a folder");
    DesktopHost host(file.string(), fixtures(), "en");
    // The answer does not show that the write failed; the log line does.
    EXPECT_EQ(host.call("SaveDataForCloud", {"text"}), "");
    EXPECT_EQ(host.cloudSave(), "text"); // kept for this run at least
    EXPECT_EQ(host.call("isSignInPlus", {}), "0");
    EXPECT_TRUE(logged("cannot"));
}

} // namespace
} // namespace zx
