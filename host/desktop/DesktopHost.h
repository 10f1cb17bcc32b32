#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

#include "host/HostBridge.h"
#include "host/desktop/TextTable.h"

namespace zx {

// How the desktop stands in for the platform's asynchronous services. Read at
// start from <data>/host/settings.json when it exists (same member names);
// tests and the bot may change them with setSettings().
struct DesktopHostSettings {
    double cloudLoadDelay = 2; // seconds of clock time until a cloud load finishes
    double videoDelay = 2;     // until a reward video ends
    double offerDelay = 2;     // until an offer on the wall pays out
    bool videoAvailable = true;
    bool videoCompletes = true;      // watched to the end (pays) or closed early
    std::string offerResult = "100"; // what an opened wall pays; "nothing_data" for nothing
    std::string urlOpener = "xdg-open";
};

// The host on a Linux desktop: answers every host operation in-process. Texts
// come from the built resources; everything the platform would keep (sign-in,
// scores, achievements, the cloud copy, pending rewards) lives in small files
// under <data>/host/ and survives a restart; events the platform would send
// on (analytics, notifications, shares, opened addresses) are appended there
// as JSON lines. Asynchronous services finish after a delay measured on
// zx::Clock, so headless runs and tests can move time instead of waiting.
//
// State that belongs to one run of the program, the busy indicator and the
// request to quit, is kept in memory only.
class DesktopHost final : public HostBridge {
public:
    DesktopHost(std::string dataFolder, std::string resourceFolder, std::string language);
    ~DesktopHost() override;

    // The two-letter language of the user's locale (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG, in that order), "en" when none is set or it is
    // "C"/"POSIX".
    static std::string languageFromEnvironment();

    const DesktopHostSettings& settings() const { return settings_; }
    void setSettings(const DesktopHostSettings& settings) { settings_ = settings; }

    // What the program and tests poll or inspect.
    const std::string& language() const { return language_; }
    const std::string& stateFolder() const { return stateFolder_; }
    bool isLoading() const { return loading_; }
    bool quitRequested() const { return quitRequested_; }
    bool isSignedIn() const { return signedIn_; }
    std::optional<std::string> bestScore(const std::string& board) const;
    const std::set<std::string>& achievements() const { return achievements_; }
    const std::optional<std::string>& cloudSave() const { return cloudSave_; }
    // How often an operation was answered since this host was made.
    int callCount(std::string_view op) const;
    // The text keys asked for that the texts of the language do not hold
    // (the caller's default was answered).
    const std::set<std::string>& missingTextKeys() const { return missingTextKeys_; }
    // Waits for every started URL opener to exit (tests; the destructor only
    // collects those already done).
    void waitForUrlOpeners();

protected:
    std::optional<std::string> answer(const HostOperation& op,
                                      const std::vector<std::string>& args) override;

private:
    using Args = std::vector<std::string>;

    // Operations, by family.
    std::string getStringFromKey(const Args& args);
    std::string preferredLanguageDetail() const;
    std::string encodeData(const Args& args);
    std::string decodeData(const Args& args);
    std::string localTime(const char* format) const;
    void openUrl(const std::string& url);
    void localPush(const Args& args);
    void logEvent(const Args& args);
    void shareSns(const Args& args);
    void setSignedIn(bool signedIn);
    void recordScore(const Args& args);
    void clearAchievement(const std::string& id);
    void showLeaderboard() const;
    void showAchievements() const;
    void saveForCloud(const std::string& text);
    void loadFromCloud();
    std::string checkCloudLoad();
    std::string cloudLoadResult();
    std::string videoAvailable() const;
    void showVideo();
    std::string videoStatus();
    void showOfferWall();
    std::string offerResult();
    void doneOfferResult();

    // Finished asynchronous work becomes a result once its time has come.
    void settleVideo();
    void settleOffer();

    void loadSettings();
    void loadGameService();
    void saveGameService() const;
    void loadCloud();
    void saveCloud() const;
    void loadAds();
    void saveAds() const;
    std::string path(const char* name) const;
    void reapUrlOpeners(bool wait);

    std::string stateFolder_;
    std::string language_;
    TextTable texts_;
    DesktopHostSettings settings_;
    std::map<std::string, int, std::less<>> callCounts_;
    std::set<std::string> missingTextKeys_;
    std::vector<pid_t> urlOpeners_;

    bool loading_ = false;
    bool quitRequested_ = false;

    // game_service.json
    bool signedIn_ = false;
    std::map<std::string, std::string> bestScores_;
    std::set<std::string> achievements_;

    // cloud.json
    std::optional<std::string> cloudSave_;
    std::optional<double> cloudLoadDue_;

    // ads.json
    std::optional<double> videoDue_;
    bool videoWillComplete_ = false;
    int videoRewardsOwed_ = 0;
    std::optional<double> offerDue_;
    std::string offerPending_;
    std::optional<std::string> offerPaid_;
};

} // namespace zx
