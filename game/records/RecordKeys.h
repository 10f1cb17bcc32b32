#pragma once

namespace zx::game {

// The names under which the records live in the save store, and the sentinel
// stored for a cleared record. Fixed: saved games and cloud copies use them.
inline constexpr const char* kKeyEnergy = "Energy";
inline constexpr const char* kKeyMoney = "Money";
inline constexpr const char* kKeySocial = "Social";
inline constexpr const char* kKeyLevel = "Level";
inline constexpr const char* kKeyHeroWeapon = "HeroWeapon";
inline constexpr const char* kKeyHeroSkill = "HeroSkill";
inline constexpr const char* kKeyInvest = "Invest";
inline constexpr const char* kKeyStage = "Stage";
inline constexpr const char* kKeyGameHelper = "GameHelper";
inline constexpr const char* kKeyAd = "Ad";
inline constexpr const char* kKeyCrossPromote = "CrossPromote";
inline constexpr const char* kNoData = "NODATA";

// Every record's stamp of its last save, seconds since the epoch.
inline constexpr const char* kTimeFlag = "TIME_FLAG";

} // namespace zx::game
