/*
 * Lists the sign-in state, the day number and the counters to be saved, which start as false,
 * empty text or 0. Reading resets no counter.
 */
#include "game/records/SocialData.h"

#include "engine/base/Log.h"

namespace zx::game {

void SocialData::Fields(RecordFields& f) {
    f.Bool("bFB_Login", bFB_Login, false);
    f.Text("strFB_MyId", strFB_MyId, "");
    f.Int("nNowDateMMdd", nNowDateMMdd, 0);
    f.Int("nTwitterInvite", nTwitterInvite, 0);
    f.Int("nTwitterPost", nTwitterPost, 0);
    f.Int("nEmailInvite", nEmailInvite, 0);
    f.Int("nEmailPost", nEmailPost, 0);
    f.Int("nFacebookInvite", nFacebookInvite, 0);
    f.Int("nFacebookPost", nFacebookPost, 0);
    f.Int("nKaKaoInvite", nKaKaoInvite, 0);
    f.Int("nKaKaoPost", nKaKaoPost, 0);
}

void SocialData::AfterRead() {
    // Logged after LoadData and after an accepted SetData alike, since both go through DicToData.
    ZX_LOGI("CHKTHIS %d", nNowDateMMdd);
}

} // namespace zx::game
