#pragma once

#include <string>

#include "game/records/Record.h"

namespace zx::game {

// The highest weapon owned and the fixed weapon catalogue, built anew at
// every load. Owned by HeroWeaponManager.
class HeroWeaponData final : public Record {
public:
    explicit HeroWeaponData(std::string key);

    int nNowWeapon = 0;
    RefPtr<Array> arWeaponList; // HeroWeaponItem objects by id; never null

    // The fixed weapon table, in id order (the name is not used).
    static Array* LoadDataFromXML(const std::string& name);

protected:
    void Fields(RecordFields& f) override;
    void AfterLoad() override;
};

} // namespace zx::game
