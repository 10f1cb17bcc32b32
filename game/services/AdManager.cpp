/*
 * Passes advertising requests to the host and turns what it later reports into keys and coins.
 * Requests go out through TellHost, while results have to be fetched, so CheckVideoReward and
 * CheckTapJoy depend on being called again and again. A finished video is fetched and paid in one
 * call; an offer takes two, one to keep the result and the next to pay and acknowledge it. Both
 * save the wallet before announcing the reward.
 */
#include "game/services/AdManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"
#include "game/app/Commons.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/SafeInt.h"
#include "game/records/RecordKeys.h"
#include "game/services/GameHelper.h"
#include "game/services/HostRequests.h"
#include "game/ui/TopLayer.h"
#include "host/HostBridge.h"

namespace zx::game {
namespace {

constexpr int kVideoRewardKeys = 2;
constexpr const char* kRewardSound = "area_pass.mp3";
// The host's answer for "no result", also put into strOfferResult once an offer has been dealt
// with.
const std::string kNothing(kHostNothingData);

MoneyData& Wallet() {
    return MoneyManager::CreateInstance()->GetMoneyData();
}

} // namespace

void AdManager::UpdateTopLayerCoin() {
    if (TopLayer* bar = GameHelper::CreateInstance()->pTopLayer)
        bar->UpdateCoin();
}

AdManager* AdManager::CreateInstance() {
    static AdManager* instance = new AdManager();
    return instance;
}

AdManager::AdManager() : data_(std::make_unique<AdData>(kKeyAd)) {}

// The old record is destroyed, so a reference taken from GetAdData before this call must not be
// used after it. bAdInit is deliberately not reset here, which keeps InitAd to one request per
// process.
void AdManager::InitManager() {
    bOfferResult = false;
    strOfferResult.clear();
    bVideoReward = false;
    data_ = std::make_unique<AdData>(kKeyAd);
    data_->LoadData();
    nTitleVisitCount = 0;
}

// --- host advertising services ------------------------------------------------

void AdManager::InitAd() {
    if (bAdInit)
        return;
    bAdInit = true;
    TellHost("InitAd");
}

void AdManager::InitFullAd() {
    TellHost("InitFullAd");
}

void AdManager::ReadyFullAd() {
    TellHost("ReadyFullAd");
}

void AdManager::HideAd() {
    TellHost("HideBannerAd", {"0", "0"});
}

void AdManager::ShowPrelude() {
    TellHost("ShowPrelude");
}

void AdManager::HidePrelude() {
    TellHost("HidePrelude");
}

void AdManager::GifizShow() {
    TellHost("GifizShow");
}

// --- reward video ----------------------------------------------------------------

int AdManager::isViedeoAd() {
    // Without an answer from the host the "0" counts as no video available.
    return Commons::StringToInt(AskHostOr("isViedeoAd", {}, "0"));
}

void AdManager::ShowVideoReward() {
    // Cleared first, so that an earlier report is not taken for this video.
    bVideoReward = false;
    TellHost("ShowVideoReward");
}

void AdManager::GetVideoRewardStatus() {
    // Only the exact answer "1" counts; anything else, or no answer, means no finished video.
    bVideoReward = AskHostOr("GetVideoRewardCallBackStatus", {}, "0") == "1";
}

void AdManager::CheckVideoReward() {
    GetVideoRewardStatus();
    if (!bVideoReward)
        return;
    bVideoReward = false;
    // The host reports a video only once: the keys are stored at once so a
    // crash before the next background save cannot lose them.
    MoneyData& wallet = Wallet();
    // Saturating, so a very large key count stays at its limit instead of wrapping round to a
    // negative one.
    wallet.nKey = SaturatingAdd(wallet.nKey, kVideoRewardKeys);
    wallet.SaveData();
    AnnounceReward(Commons::GetStringFromKey("coin_sucess", "coin_sucess"));
}

// --- offer wall --------------------------------------------------------------------

void AdManager::showTapJoy() {
    TellHost("ShowMetaps");
}

void AdManager::GetTapJoyResult() {
    // No answer (host unreachable) and an empty one are no result either:
    // only a host that has something to pay answers anything else.
    const std::optional<std::string> result = AskHost("GetMetapsResult");
    if (!result || result->empty() || *result == kNothing)
        return;
    strOfferResult = *result;
    bOfferResult = true;
}

void AdManager::DoneTapJoyResult() {
    TellHost("DoneMetapsResult");
}

// With a host answer of "50" the first call only stores the text, and the second pays 50 coins,
// acknowledges the result and clears the flag, so that the third asks the host again.
void AdManager::CheckTapJoy() {
    if (!bOfferResult) {
        GetTapJoyResult();
        return;
    }
    const int coins = Commons::StringToInt(strOfferResult);
    if (coins > 0) {
        // Stored at once: the result is acknowledged below and never comes again.
        MoneyData& wallet = Wallet();
        wallet.nCoin += coins;
        wallet.SaveData();
        AnnounceReward(Commons::FormatLocalized("get_metaps", "You got %d coins!", {coins}));
    } else {
        ZX_LOGW("CheckTapJoy: offer result \"%s\" pays nothing", strOfferResult.c_str());
    }
    // Comes after the coins are saved: in the other order, a crash in between would lose a result
    // the host has already let go. A result that pays nothing is acknowledged too, or it would
    // come back on later polls.
    DoneTapJoyResult();
    bOfferResult = false;
    strOfferResult = kNothing;
}

// Call it after the wallet has changed, since the top bar is redrawn here.
void AdManager::AnnounceReward(const std::string& message) {
    AudioEngine::getInstance()->playEffect(kRewardSound);
    UpdateTopLayerCoin();
    messageBox(message, Commons::GetStringFromKey("notice", "notice"));
}

} // namespace zx::game
