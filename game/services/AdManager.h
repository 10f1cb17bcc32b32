#pragma once

#include <memory>
#include <string>

#include "game/records/AdData.h"

namespace zx::game {

// Stands between the game and the host's advertising services: the launch
// promotions, the reward video that pays keys and the offer wall that pays
// coins. The game shows no advertising of its own accord, so the banner and
// full-screen operations exist only to keep callers uniform and do nothing.
// What the host finishes later (a video watched, an offer paid) is polled by
// the top bar's heartbeat in both scenes. Owns the AdData record.
class AdManager final {
public:
    static AdManager* CreateInstance();

    // (Re)creates and loads the record and forgets pending results; runs at
    // launch and after a cloud restore.
    void InitManager();
    // Before InitManager an unloaded record.
    AdData& GetAdData() const { return *data_; }

    // --- host advertising services ----------------------------------------------
    // Only the first call in a process reaches the host: its services stay
    // ready for the life of the process, a cloud restore included.
    void InitAd();
    void InitFullAd();
    void ReadyFullAd();
    void HideAd();
    void ShowPrelude();
    void HidePrelude();
    void GifizShow();

    // Shown never: the game is ad-free.
    void ShowAd() {}
    void ShowFullAd(int, int) {}
    void ShowMiddleAd() {}

    // --- reward video (2 keys) ------------------------------------------------------
    // Above 0 when a reward video can be shown now.
    int isViedeoAd();
    void ShowVideoReward();
    // Whether the host reports a completed video now (it does so once per video).
    void GetVideoRewardStatus();
    // The heartbeat's poll: pays a completed video.
    void CheckVideoReward();

    // --- offer wall (coins) ---------------------------------------------------------
    void showTapJoy();
    // Takes a result the host holds; it is paid on the next poll.
    void GetTapJoyResult();
    void DoneTapJoyResult();
    // The heartbeat's poll: pays a result seen on the previous poll and
    // acknowledges it, paid or not (an amount that is not positive pays
    // nothing).
    void CheckTapJoy();

    // Redraws the coins after a reward: the running scene's top bar refreshes
    // the scene's counters and its own coin deck. Nothing while no top bar is
    // on stage.
    static void UpdateTopLayerCoin();

    bool bAdInit = false;       // the host's ad services were started in this process
    bool bOfferResult = false;  // an offer-wall result waits to be paid
    std::string strOfferResult; // that result: a coin amount, or "nothing_data"
    bool bVideoReward = false;  // a completed reward video waits to be paid
    int nTitleVisitCount = 0;   // returns to the stage map since InitManager

    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

private:
    AdManager();
    // The sound, the top bar and the message that follow a reward.
    void AnnounceReward(const std::string& message);

    std::unique_ptr<AdData> data_;
};

} // namespace zx::game
