#pragma once

#include <string>

#include "game/records/Record.h"

namespace zx::game {

// Social sign-in and the posting and invitation counters. Owned by
// SocialManager, which also resets the daily counters on a new day.
class SocialData final : public Record {
public:
    explicit SocialData(std::string key) : Record(std::move(key)) {}

    bool bFB_Login = false;
    std::string strFB_MyId;
    int nNowDateMMdd = 0; // the day the daily counters belong to
    int nTwitterInvite = 0;
    int nTwitterPost = 0;
    int nEmailInvite = 0; // rewarded videos watched today
    int nEmailPost = 0;
    int nFacebookInvite = 0;
    int nFacebookPost = 0;
    int nKaKaoInvite = 0;
    int nKaKaoPost = 0;

protected:
    void Fields(RecordFields& f) override;
    void AfterRead() override;
};

} // namespace zx::game
