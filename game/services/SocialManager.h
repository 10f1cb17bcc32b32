#pragma once

#include <memory>
#include <string>

#include "game/records/SocialData.h"

namespace zx::game {

class Record;

// The hashtag every share text carries: message, one blank, the hashtag,
// " \n", then the download link.
inline constexpr const char* kShareHashtag = "#Zumbrelix";

// The game's way to the platform's game service (sign-in, achievements,
// leaderboards), to sharing a screenshot, and to the cloud copy of the whole
// saved state. Every operation is a synchronous request to the host; what
// the platform finishes later (sign-in, the cloud load) is polled, the cloud
// load by the top bar's one-second heartbeat. Owns the SocialData record and
// resets its daily video counter on a new day.
class SocialManager final {
public:
    static SocialManager* CreateInstance();

    // (Re)creates and loads the record, forgets a pending cloud load and
    // resets the daily counter on a new day (saving the record then).
    void InitManager();
    // Before InitManager an unloaded record.
    SocialData& GetSocialData() const { return *data_; }

    // --- game service ------------------------------------------------------------
    bool isSignInPlus();
    void GooglePlusLogIn();
    void GooglePlusLogOut();
    void AchievementsClear(const std::string& id);
    void ShowAchievements();
    // Both texts: the score as a whole number ("%.0f"), the board's identifier.
    void RecordScore(const std::string& score, const std::string& board);
    void ShowLeaderboard();

    // --- sharing -----------------------------------------------------------------
    // Saves a picture of the running scene as "ScreenShot.jpg" in the writable
    // folder and remembers its path; when the picture cannot be made the path
    // is cleared (logged), so a later share goes out without one rather than
    // with an old picture.
    void ScreenCapture();
    // Shares the text with the last screenshot.
    void ShareSNS(const std::string& text);

    // --- cloud save ----------------------------------------------------------------
    // Saves every record, then sends the stored texts to the cloud as one
    // JSON object. Nothing is sent when a stored text is not a record (the
    // host could not decode it): a broken copy must never replace a good one.
    void SaveDataForCloud();
    // Asks the host for the cloud copy; the heartbeat polls for it.
    void LoadDataForCloud();
    // The poll of a pending load: applies the copy once the host says "1".
    // Does not reach the host while nothing is pending.
    void CheckLoadDataForCloud();
    // Fetches the cloud copy and applies it, all or nothing: the text must be
    // one JSON object holding every record as an object, or nothing changes.
    // A copy applied replaces every record, reloads every manager and starts
    // the game again from its first scene.
    void LoadDataSuccess();

    // The cloud text of the stored records (the eleven keys in order, each
    // followed by its stored text), or empty text (logged) when one of them
    // is not a stored record.
    static std::string BuildCloudText();
    // Applies a downloaded cloud text as LoadDataSuccess does, without the
    // new scene; false (logged, nothing changed) when it is refused.
    static bool ApplyCloudText(const std::string& text);

    bool bCloudLoadWait = false; // a cloud load was asked for and is awaited
    std::string strShotPath;     // full path of the last screenshot, empty if none

    SocialManager(const SocialManager&) = delete;
    SocialManager& operator=(const SocialManager&) = delete;

private:
    SocialManager();
    void ResetDailyCounters();

    std::unique_ptr<SocialData> data_;
};

} // namespace zx::game
