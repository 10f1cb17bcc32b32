/*
 * Plays the platform application on a desktop: answer() finds the operation in one table of
 * handlers and runs it on this object. Settings and the saved state of game service, cloud and ads
 * are read in the constructor, and changes to that state are written back to its own file under
 * the "host" folder. Cloud loads, reward videos and the offer wall need no timers: starting one
 * stores a due time, and later calls compare it with the clock. The game therefore has to keep
 * asking until a result is there.
 */
#include "host/desktop/DesktopHost.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <unordered_map>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/base/Clock.h"
#include "engine/base/Locale.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "host/desktop/DataCodec.h"
#include "host/desktop/StateFile.h"

// Handed on to the URL opener, which needs the game's environment to find the display.
extern char** environ;

namespace zx {
namespace {

// The .json files hold one object that is read at start; the .jsonl files only gain a line per
// event. The settings file is read but not written here.
constexpr const char* kGameServiceFile = "game_service.json";
constexpr const char* kCloudFile = "cloud.json";
constexpr const char* kAdsFile = "ads.json";
constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kAnalyticsFile = "analytics.jsonl";
constexpr const char* kNotificationsFile = "notifications.jsonl";
constexpr const char* kSharesFile = "shares.jsonl";
constexpr const char* kUrlsFile = "urls.jsonl";

// An owned copy, because the handlers return strings and the constant is a view.
const std::string kNothing(kHostNothingData);

// Leading letters of a locale or language tag, lower-cased ("ko_KR.UTF-8" ->
// "ko"); "en" unless that is a two-letter code.
std::string languageCode(std::string_view tag) {
    const std::string code = languageOfLocale(tag);
    return code.empty() ? "en" : code;
}

// A missing member, one of another type and a number too large for a double all give no value, so
// each caller decides on its own fallback and a damaged file cannot bring in infinity.
std::optional<double> numberMember(const cJSON* object, const char* key) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    if (cJSON_IsNumber(item) && std::isfinite(item->valuedouble))
        return item->valuedouble;
    return std::nullopt;
}

// The text is copied, so it outlives the parsed tree it came from.
std::optional<std::string> stringMember(const cJSON* object, const char* key) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    if (cJSON_IsString(item))
        return std::string(item->valuestring);
    return std::nullopt;
}

std::optional<bool> boolMember(const cJSON* object, const char* key) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    if (cJSON_IsBool(item))
        return cJSON_IsTrue(item) != 0;
    return std::nullopt;
}

// An event record: the time it happened (whole seconds of the game's clock)
// and its fields.
CJsonPtr eventRecord() {
    CJsonPtr record(cJSON_CreateObject());
    cJSON_AddNumberToObject(record.get(), "time", static_cast<double>(Clock::nowSeconds()));
    return record;
}

// Looks for an X11 or a Wayland session; a variable that is set but empty counts as absent.
bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

} // namespace

// texts_ is built from language_, the checked code and not the raw argument, so language_ has to
// be declared before it in the class.
DesktopHost::DesktopHost(std::string dataFolder, std::string resourceFolder, std::string language)
    : stateFolder_(std::move(dataFolder) + "/host"), language_(languageCode(language)),
      texts_(resourceFolder, language_) {
    // With an error code the call does not throw, and a folder that already exists is no error. A
    // failure is logged and the host still starts.
    std::error_code error;
    std::filesystem::create_directories(stateFolder_, error);
    if (error)
        ZX_LOGE("host: cannot create %s (%s); host state will not be kept", stateFolder_.c_str(),
                error.message().c_str());
    loadSettings();
    loadGameService();
    loadCloud();
    loadAds();
}

DesktopHost::~DesktopHost() {
    // Collects the openers that have ended without waiting for those still running, so closing the
    // game does not hang on an open browser.
    reapUrlOpeners(false);
}

std::string DesktopHost::languageFromEnvironment() {
    // The namespace is spelled out because the bare name would find this member again and recurse
    // without end.
    return zx::languageFromEnvironment();
}

std::optional<std::string> DesktopHost::bestScore(const std::string& board) const {
    const auto found = bestScores_.find(board);
    if (found == bestScores_.end())
        return std::nullopt;
    return found->second;
}

int DesktopHost::callCount(std::string_view op) const {
    const auto found = callCounts_.find(op);
    return found == callCounts_.end() ? 0 : found->second;
}

std::string DesktopHost::path(const char* name) const {
    return stateFolder_ + "/" + name;
}

// Runs the handler of an operation that call() has already checked, so handlers may use a[0] and
// a[1] as far as their argument count goes. They receive the host as a parameter instead of
// capturing it, since the table is shared by all DesktopHost objects.
std::optional<std::string> DesktopHost::answer(const HostOperation& op, const Args& args) {
    using Handler = std::function<std::string(DesktopHost&, const Args&)>;
    // Operations that answer nothing answer an empty text once done.
    const auto effect = [](auto action) -> Handler {
        // The action is captured by value: effect()'s own parameter is gone by the time the
        // handler runs.
        return [action](DesktopHost& h, const Args& a) {
            action(h, a);
            return std::string();
        };
    };
    const auto logged = [](const char* what) -> Handler {
        // Keeps only the pointer, so the text must live as long as the table; string literals do.
        return [what](DesktopHost&, const Args&) {
            ZX_LOGI("host: %s", what);
            return std::string();
        };
    };
    using H = DesktopHost;
    // Built once, at the first call. An operation added to hostOperations() needs a row here as
    // well, or it ends in the error below with no value.
    static const std::unordered_map<std::string_view, Handler> handlers = {
        // Data, locale, time.
        {"Encode_data", [](H& h, const Args& a) { return h.encodeData(a); }},
        {"Decode_data", [](H& h, const Args& a) { return h.decodeData(a); }},
        {"getStringFromKey", [](H& h, const Args& a) { return h.getStringFromKey(a); }},
        {"GetPreferredLanguage", [](H& h, const Args&) { return h.language_; }},
        {"GetPreferredLanguageDteail",
         [](H& h, const Args&) { return h.preferredLanguageDetail(); }},
        {"getDayMMdd", [](H& h, const Args&) { return h.localTime("%m%d"); }},
        {"getTimeHHMM", [](H& h, const Args&) { return h.localTime("%H%M"); }},
        // Platform services.
        {"OpenURL", effect([](H& h, const Args& a) { h.openUrl(a[0]); })},
        {"showLoading", effect([](H& h, const Args&) { h.loading_ = true; })},
        {"hideLoading", effect([](H& h, const Args&) { h.loading_ = false; })},
        {"localpush", effect([](H& h, const Args& a) { h.localPush(a); })},
        {"LogEvent", effect([](H& h, const Args& a) { h.logEvent(a); })},
        {"ShareSNS", effect([](H& h, const Args& a) { h.shareSns(a); })},
        // Game service and cloud.
        {"GooglePlusLogIn", effect([](H& h, const Args&) { h.setSignedIn(true); })},
        {"GooglePlusLogOut", effect([](H& h, const Args&) { h.setSignedIn(false); })},
        {"isSignInPlus", [](H& h, const Args&) { return std::string(h.signedIn_ ? "1" : "0"); }},
        {"RecordScore", effect([](H& h, const Args& a) { h.recordScore(a); })},
        {"ShowLeaderboard", effect([](H& h, const Args&) { h.showLeaderboard(); })},
        {"ShowAchievements", effect([](H& h, const Args&) { h.showAchievements(); })},
        {"AchievementsClear", effect([](H& h, const Args& a) { h.clearAchievement(a[0]); })},
        {"SaveDataForCloud", effect([](H& h, const Args& a) { h.saveForCloud(a[0]); })},
        {"LoadDataForCloud", effect([](H& h, const Args&) { h.loadFromCloud(); })},
        {"CheckLoadDataForCloud", [](H& h, const Args&) { return h.checkCloudLoad(); }},
        {"LoadDataSuccess", [](H& h, const Args&) { return h.cloudLoadResult(); }},
        // Advertising: the game shows no ads, so only the rewarded offers do anything.
        {"InitAd", logged("ad services ready (no ads are shown)")},
        {"HideBannerAd", logged("banner hidden")},
        {"InitFullAd", logged("full-screen ad prepared (never shown)")},
        {"ReadyFullAd", logged("full-screen ad ready (never shown)")},
        {"isViedeoAd", [](H& h, const Args&) { return h.videoAvailable(); }},
        {"ShowVideoReward", effect([](H& h, const Args&) { h.showVideo(); })},
        {"GetVideoRewardCallBackStatus", [](H& h, const Args&) { return h.videoStatus(); }},
        {"ShowPrelude", logged("prelude shown")},
        {"HidePrelude", logged("prelude hidden")},
        {"GifizShow", logged("promotion strip shown")},
        {"ShowMetaps", effect([](H& h, const Args&) { h.showOfferWall(); })},
        {"GetMetapsResult", [](H& h, const Args&) { return h.offerResult(); }},
        {"DoneMetapsResult", effect([](H& h, const Args&) { h.doneOfferResult(); })},
        // App control.
        {"GoFinishClose", effect([](H& h, const Args&) {
             ZX_LOGI("host: the game asked to close");
             h.quitRequested_ = true;
         })},
    };
    const auto found = handlers.find(op.name);
    if (found == handlers.end()) {
        ZX_LOGE("host: the desktop has no answer for \"%.*s\"", static_cast<int>(op.name.size()),
                op.name.data());
        return std::nullopt;
    }
    // Counted before the handler runs, so a call that the handler itself refuses, such as a score
    // that is not a number, counts too.
    ++callCounts_[std::string(op.name)];
    return found->second(*this, args);
}

// --- Data, locale, time ---------------------------------------------------

std::string DesktopHost::getStringFromKey(const Args& args) {
    // insert() reports whether the key is new, which limits the warning to one per missing key
    // however often the game asks.
    if (!texts_.contains(args[0]) && missingTextKeys_.insert(args[0]).second)
        ZX_LOGW("host: no text for \"%s\"; answered its default", args[0].c_str());
    return texts_.text(args[0], args[1]);
}

// A language without an entry is answered by its bare code: "ko" gives "ko-KR", while "vi" stays
// "vi".
std::string DesktopHost::preferredLanguageDetail() const {
    static const std::unordered_map<std::string, std::string> tags = {
        {"en", "en-US"}, {"ko", "ko-KR"}, {"ja", "ja-JP"}, {"zh", "zh-Hans-CN"},
        {"th", "th-TH"}, {"ru", "ru-RU"}, {"pt", "pt-BR"}, {"fr", "fr-FR"},
        {"de", "de-DE"}, {"es", "es-ES"}, {"it", "it-IT"},
    };
    const auto found = tags.find(language_);
    return found != tags.end() ? found->second : language_;
}

std::string DesktopHost::encodeData(const Args& args) {
    return DataCodec::encode(args[0]);
}

std::string DesktopHost::decodeData(const Args& args) {
    if (auto decoded = DataCodec::decode(args[0]))
        return std::move(*decoded);
    // An empty answer reads as absent data to the save store, which then keeps
    // its defaults; handing back garbage would be parsed as a record.
    ZX_LOGW("host: Decode_data: not an encoded text (%zu bytes); answered empty", args[0].size());
    return {};
}

// The two formats in use give four digits, such as "0305" for 5 March or "0907" for seven minutes
// past nine. strftime() returns 0 when the result does not fit the buffer, which is treated like a
// failed conversion.
std::string DesktopHost::localTime(const char* format) const {
    const std::time_t seconds = static_cast<std::time_t>(Clock::nowSeconds());
    std::tm local{};
    char buffer[16] = {};
    if (localtime_r(&seconds, &local) == nullptr ||
        std::strftime(buffer, sizeof buffer, format, &local) == 0) {
        ZX_LOGE("host: cannot read the local time of %lld", static_cast<long long>(seconds));
        return "0";
    }
    return buffer;
}

// --- Platform services ------------------------------------------------------

void DesktopHost::openUrl(const std::string& url) {
    // Each further address opened also clears away the children that have ended since, so they do
    // not pile up as zombie processes.
    reapUrlOpeners(false);
    CJsonPtr record = eventRecord();
    cJSON_AddStringToObject(record.get(), "url", url.c_str());
    // Stays as it is unless a branch below changes it; whatever the outcome, one record is written
    // at the end.
    const char* outcome = "refused";
    if (!isWebAddress(url)) {
        ZX_LOGW("host: OpenURL refused \"%s\": only http:// and https:// addresses are opened",
                url.c_str());
    } else if (!displayAvailable()) {
        ZX_LOGI("host: OpenURL %s (no display, not opened)", url.c_str());
        outcome = "logged";
    } else {
        // Straight to the opener with the address as its one argument: no shell
        // ever sees it.
        std::string program = settings_.urlOpener;
        // The argument array wants writable characters, so program and address are copied into
        // local strings that live through the call.
        std::string argument = url;
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        // Searches PATH for the program and returns the error number itself instead of setting
        // errno.
        const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
        if (error != 0) {
            ZX_LOGE("host: OpenURL %s: cannot start %s: %s", url.c_str(), program.c_str(),
                    std::strerror(error));
            outcome = "failed";
        } else {
            ZX_LOGI("host: OpenURL %s", url.c_str());
            // Remembered so that reapUrlOpeners() can collect its exit status later.
            urlOpeners_.push_back(pid);
            outcome = "opened";
        }
    }
    cJSON_AddStringToObject(record.get(), "result", outcome);
    StateFile::appendLine(path(kUrlsFile), *record);
}

// Drops each child that needs no more waiting. With WNOHANG waitpid() gives 0 for one still
// running, which stays in the list; its process id or an error removes it. With wait set the call
// blocks until each child has ended.
void DesktopHost::reapUrlOpeners(bool wait) {
    std::erase_if(urlOpeners_, [wait](pid_t pid) {
        int status = 0;
        pid_t done;
        // A signal can interrupt the wait, which says nothing about the child, so the call is
        // repeated.
        do {
            done = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        return done != 0; // exited, or no longer ours to wait for
    });
}

void DesktopHost::waitForUrlOpeners() {
    reapUrlOpeners(true);
}

void DesktopHost::localPush(const Args& args) {
    const std::optional<double> seconds = parseFiniteNumber(args[0]);
    if (!seconds) {
        ZX_LOGW("host: localpush refused: \"%s\" is not a number of seconds", args[0].c_str());
        return;
    }
    // A reminder already due is shown at once.
    const double delay = std::max(0.0, std::floor(*seconds));
    CJsonPtr record = eventRecord();
    cJSON_AddNumberToObject(record.get(), "seconds", delay);
    // The due time is absolute, on the same clock as the record's "time" field.
    cJSON_AddNumberToObject(record.get(), "due", static_cast<double>(Clock::nowSeconds()) + delay);
    cJSON_AddStringToObject(record.get(), "message", args[1].c_str());
    ZX_LOGI("host: notification in %.0f s: %s", delay, args[1].c_str());
    StateFile::appendLine(path(kNotificationsFile), *record);
}

void DesktopHost::logEvent(const Args& args) {
    CJsonPtr record = eventRecord();
    cJSON_AddStringToObject(record.get(), "name", args[0].c_str());
    cJSON_AddStringToObject(record.get(), "value", args[1].c_str());
    StateFile::appendLine(path(kAnalyticsFile), *record);
}

void DesktopHost::shareSns(const Args& args) {
    CJsonPtr record = eventRecord();
    cJSON_AddStringToObject(record.get(), "text", args[0].c_str());
    cJSON_AddStringToObject(record.get(), "picture", args[1].c_str());
    ZX_LOGI("host: shared \"%s\" with %s", args[0].c_str(), args[1].c_str());
    StateFile::appendLine(path(kSharesFile), *record);
}

// --- Game service -----------------------------------------------------------

void DesktopHost::setSignedIn(bool signedIn) {
    ZX_LOGI("host: game service %s", signedIn ? "signed in" : "signed out");
    // Signing in twice changes nothing, so the file is not written again.
    if (signedIn_ == signedIn)
        return;
    signedIn_ = signedIn;
    saveGameService();
}

// Keeps the highest score per board. Scores are compared as numbers, since as texts "1000" would
// come before "900", but stored in the game's own spelling, which bestScore() gives back.
void DesktopHost::recordScore(const Args& args) {
    const std::string& score = args[0];
    const std::string& board = args[1];
    const std::optional<double> value = parseFiniteNumber(score);
    if (!value || board.empty()) {
        ZX_LOGW("host: RecordScore refused: score \"%s\" on board \"%s\"", score.c_str(),
                board.c_str());
        return;
    }
    const auto best = bestScores_.find(board);
    // An equal score is not saved again. A stored text that is no number counts as minus infinity,
    // so any valid score replaces it.
    if (best != bestScores_.end() && parseFiniteNumber(best->second).value_or(-INFINITY) >= *value)
        return;
    bestScores_[board] = score;
    saveGameService();
}

void DesktopHost::clearAchievement(const std::string& id) {
    if (id.empty()) {
        ZX_LOGW("host: AchievementsClear refused: no identifier");
        return;
    }
    // Only the first unlock of an identifier is logged and saved; repeats have no effect.
    if (achievements_.insert(id).second) {
        ZX_LOGI("host: achievement %s unlocked", id.c_str());
        saveGameService();
    }
}

void DesktopHost::showLeaderboard() const {
    ZX_LOGI("host: leaderboard (%zu boards)", bestScores_.size());
    for (const auto& [board, score] : bestScores_)
        ZX_LOGI("host:   %s %s", board.c_str(), score.c_str());
}

void DesktopHost::showAchievements() const {
    std::string ids;
    // The separator goes before each identifier but the first.
    for (const std::string& id : achievements_)
        ids += (ids.empty() ? "" : " ") + id;
    ZX_LOGI("host: achievements (%zu): %s", achievements_.size(), ids.c_str());
}

void DesktopHost::loadGameService() {
    const CJsonPtr state = StateFile::readObject(path(kGameServiceFile));
    if (!state)
        return;
    signedIn_ = boolMember(state.get(), "signedIn").value_or(false);
    const cJSON* scores = cJSON_GetObjectItemCaseSensitive(state.get(), "scores");
    // Starts from null when the member is missing or not an object, so the loop does not run.
    // Entries that are not numeric texts are skipped one by one and the rest still load.
    for (const cJSON* item = cJSON_IsObject(scores) ? scores->child : nullptr; item != nullptr;
         item = item->next)
        if (cJSON_IsString(item) && parseFiniteNumber(item->valuestring))
            bestScores_.emplace(item->string, item->valuestring);
    const cJSON* ids = cJSON_GetObjectItemCaseSensitive(state.get(), "achievements");
    for (const cJSON* item = cJSON_IsArray(ids) ? ids->child : nullptr; item != nullptr;
         item = item->next)
        if (cJSON_IsString(item) && *item->valuestring != '\0')
            achievements_.insert(item->valuestring);
}

void DesktopHost::saveGameService() const {
    CJsonPtr state(cJSON_CreateObject());
    cJSON_AddBoolToObject(state.get(), "signedIn", signedIn_);
    // The new object belongs to state, which frees it along with everything below it; the same
    // goes for the array.
    cJSON* scores = cJSON_AddObjectToObject(state.get(), "scores");
    for (const auto& [board, score] : bestScores_)
        cJSON_AddStringToObject(scores, board.c_str(), score.c_str());
    cJSON* ids = cJSON_AddArrayToObject(state.get(), "achievements");
    for (const std::string& id : achievements_)
        cJSON_AddItemToArray(ids, cJSON_CreateString(id.c_str()));
    StateFile::writeObject(path(kGameServiceFile), *state);
}

// --- Cloud save -------------------------------------------------------------

void DesktopHost::saveForCloud(const std::string& text) {
    // Does not touch a load under way. cloudLoadResult() reads the copy when it is collected, so a
    // save made in the meantime is what that load returns.
    cloudSave_ = text;
    ZX_LOGI("host: cloud copy saved (%zu bytes)", text.size());
    saveCloud();
}

void DesktopHost::loadFromCloud() {
    // A finished load that has not been collected counts as under way too, because only
    // cloudLoadResult() clears the due time.
    if (cloudLoadDue_) {
        ZX_LOGI("host: cloud load already under way");
        return;
    }
    // With the clock at 100 and a delay of 2 the load is ready from 102 on. The time goes to disk,
    // so the load is still known after a restart.
    cloudLoadDue_ = Clock::now() + settings_.cloudLoadDelay;
    saveCloud();
}

std::string DesktopHost::checkCloudLoad() {
    // "0" stands both for a load still running and for none at all.
    return cloudLoadDue_ && Clock::now() >= *cloudLoadDue_ ? "1" : "0";
}

// Last step of three: LoadDataForCloud starts the load, CheckLoadDataForCloud turns to "1", and
// this call hands over the text. Collecting clears the due time, so a second call without a new
// load answers "nothing_data".
std::string DesktopHost::cloudLoadResult() {
    if (checkCloudLoad() != "1") {
        ZX_LOGW("host: LoadDataSuccess before a cloud load finished");
        return kNothing;
    }
    cloudLoadDue_.reset();
    saveCloud();
    // Checked after the load is closed, so an empty cloud does not leave a finished load behind
    // that would block the next one.
    if (!cloudSave_) {
        ZX_LOGI("host: the cloud holds no save");
        return kNothing;
    }
    return *cloudSave_;
}

void DesktopHost::loadCloud() {
    const CJsonPtr state = StateFile::readObject(path(kCloudFile));
    if (!state)
        return;
    // Kept encoded so that every byte of the game's text comes back, NULs too.
    if (const auto save = stringMember(state.get(), "save")) {
        cloudSave_ = DataCodec::decode(*save);
        if (!cloudSave_)
            ZX_LOGE("host: the cloud copy in %s is damaged; the cloud is treated as empty",
                    path(kCloudFile).c_str());
    }
    // Read even when the copy is damaged, so a load under way still comes to an end.
    cloudLoadDue_ = numberMember(state.get(), "loadDue");
}

void DesktopHost::saveCloud() const {
    // Members without a value are left out, and loadCloud() reads a missing member as no value, so
    // the two methods must keep to the same names.
    CJsonPtr state(cJSON_CreateObject());
    if (cloudSave_)
        cJSON_AddStringToObject(state.get(), "save", DataCodec::encode(*cloudSave_).c_str());
    if (cloudLoadDue_)
        cJSON_AddNumberToObject(state.get(), "loadDue", *cloudLoadDue_);
    StateFile::writeObject(path(kCloudFile), *state);
}

// --- Rewarded video and offer wall ------------------------------------------

std::string DesktopHost::videoAvailable() const {
    // Does not settle anything, so the answer stays "0" from the start of a video until
    // showVideo() or videoStatus() has settled it.
    return settings_.videoAvailable && !videoDue_ ? "1" : "0";
}

void DesktopHost::showVideo() {
    // A video whose time is up is credited first; otherwise it would still occupy the slot and the
    // new one would be refused.
    settleVideo();
    if (!settings_.videoAvailable || videoDue_) {
        ZX_LOGW("host: ShowVideoReward: no video to show now");
        return;
    }
    videoDue_ = Clock::now() + settings_.videoDelay;
    // The outcome is fixed at the start and saved with the due time, so a video running across a
    // restart ends as it began even if the settings file was edited.
    videoWillComplete_ = settings_.videoCompletes;
    ZX_LOGI("host: reward video playing");
    saveAds();
}

// Turns a video that has run its time into an owed reward, or into nothing when it was closed
// early. Clearing the due time makes a repeated call do nothing, so one video cannot count twice.
void DesktopHost::settleVideo() {
    if (!videoDue_ || Clock::now() < *videoDue_)
        return;
    videoDue_.reset();
    if (videoWillComplete_)
        ++videoRewardsOwed_;
    ZX_LOGI("host: reward video %s", videoWillComplete_ ? "watched" : "closed early");
    saveAds();
}

// The same answer stands for no video, one still playing and one closed early. Two owed rewards
// take two calls to collect, each answering "1".
std::string DesktopHost::videoStatus() {
    settleVideo();
    if (videoRewardsOwed_ == 0)
        return kNothing;
    // Each completed video is reported exactly once.
    --videoRewardsOwed_;
    saveAds();
    return "1";
}

void DesktopHost::showOfferWall() {
    // Closes a wall whose time is up, so that a new one can open in the same call.
    settleOffer();
    if (offerDue_) {
        ZX_LOGI("host: offer wall already open");
        return;
    }
    offerDue_ = Clock::now() + settings_.offerDelay;
    // What this wall will pay, taken from the settings now and kept apart from offerPaid_, which
    // holds what has already been paid.
    offerPending_ = settings_.offerResult;
    ZX_LOGI("host: offer wall open");
    saveAds();
}

void DesktopHost::settleOffer() {
    if (!offerDue_ || Clock::now() < *offerDue_)
        return;
    offerDue_.reset();
    // An empty result or "nothing_data" means the wall closed without a payout; an earlier
    // unacknowledged one stays as it is.
    if (!offerPending_.empty() && offerPending_ != kNothing) {
        // A second payout before the first was acknowledged adds to it, so no
        // coins are lost; results that are not amounts simply replace.
        const std::optional<double> earlier =
            offerPaid_ ? parseFiniteNumber(*offerPaid_) : std::nullopt;
        const std::optional<double> now = parseFiniteNumber(offerPending_);
        if (earlier && now) {
            // An edited state file may hold any number: clamp before converting.
            const double sum = std::clamp(*earlier + *now, -1e15, 1e15);
            offerPaid_ = std::to_string(static_cast<long long>(sum));
        } else
            offerPaid_ = offerPending_;
        ZX_LOGI("host: offer paid %s", offerPaid_->c_str());
    }
    offerPending_.clear();
    saveAds();
}

// Reading does not use the payout up, unlike videoStatus(): the same text comes back until
// DoneMetapsResult drops it.
std::string DesktopHost::offerResult() {
    settleOffer();
    return offerPaid_ ? *offerPaid_ : kNothing;
}

void DesktopHost::doneOfferResult() {
    settleOffer();
    if (!offerPaid_) {
        ZX_LOGW("host: DoneMetapsResult without a result");
        return;
    }
    offerPaid_.reset();
    saveAds();
}

void DesktopHost::loadAds() {
    const CJsonPtr state = StateFile::readObject(path(kAdsFile));
    if (!state)
        return;
    videoDue_ = numberMember(state.get(), "videoDue");
    videoWillComplete_ = boolMember(state.get(), "videoCompletes").value_or(false);
    // Limited before the cast, because a number outside the range of int would make the conversion
    // undefined: -3 becomes 0 and 5000 becomes 1000.
    videoRewardsOwed_ = static_cast<int>(
        std::clamp(numberMember(state.get(), "videoRewardsOwed").value_or(0), 0.0, 1000.0));
    offerDue_ = numberMember(state.get(), "offerDue");
    // A missing text reads as empty, which settleOffer() takes for a wall without a payout.
    offerPending_ = stringMember(state.get(), "offerPending").value_or("");
    offerPaid_ = stringMember(state.get(), "offerPaid");
}

// Writes the whole ad state anew. The outcome of a video and the pending offer are kept only along
// with their due time, since showVideo() and showOfferWall() set them afresh before they matter
// again.
void DesktopHost::saveAds() const {
    CJsonPtr state(cJSON_CreateObject());
    if (videoDue_) {
        cJSON_AddNumberToObject(state.get(), "videoDue", *videoDue_);
        cJSON_AddBoolToObject(state.get(), "videoCompletes", videoWillComplete_);
    }
    cJSON_AddNumberToObject(state.get(), "videoRewardsOwed", videoRewardsOwed_);
    if (offerDue_) {
        cJSON_AddNumberToObject(state.get(), "offerDue", *offerDue_);
        cJSON_AddStringToObject(state.get(), "offerPending", offerPending_.c_str());
    }
    // Written apart from the pending offer, because a payout can wait for its acknowledgement
    // while another wall is open.
    if (offerPaid_)
        cJSON_AddStringToObject(state.get(), "offerPaid", offerPaid_->c_str());
    StateFile::writeObject(path(kAdsFile), *state);
}

// --- Settings -----------------------------------------------------------------

void DesktopHost::loadSettings() {
    const CJsonPtr file = StateFile::readObject(path(kSettingsFile));
    if (!file)
        return;
    // Negative delays are ignored. Zero is allowed and makes the result ready at the next
    // question, as the due time is then the starting time.
    const auto delay = [&](const char* key, double& into) {
        if (const auto value = numberMember(file.get(), key); value && *value >= 0)
            into = *value;
    };
    delay("cloudLoadDelay", settings_.cloudLoadDelay);
    delay("videoDelay", settings_.videoDelay);
    delay("offerDelay", settings_.offerDelay);
    settings_.videoAvailable =
        boolMember(file.get(), "videoAvailable").value_or(settings_.videoAvailable);
    settings_.videoCompletes =
        boolMember(file.get(), "videoCompletes").value_or(settings_.videoCompletes);
    settings_.offerResult = stringMember(file.get(), "offerResult").value_or(settings_.offerResult);
    // An empty name is passed over, since it would leave openUrl() with no program to start.
    if (auto opener = stringMember(file.get(), "urlOpener"); opener && !opener->empty())
        settings_.urlOpener = *opener;
}

} // namespace zx
