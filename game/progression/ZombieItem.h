#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace zx::game {

// One zombie kind of the zombie bible's roster: which stage it belongs to,
// its number within its stage and kind, whether it is a boss, its name key
// and picture, and whether its stage is open (else it shows as a silhouette).
class ZombieItem final : public Ref {
public:
    static constexpr int kRegular = 1;
    static constexpr int kBig = 2;

    static ZombieItem* create(int stage, int index, int kind, std::string nameKey,
                              std::string picture, bool open);

    int nStage;
    int nIndex; // from 1
    int nKind;  // kRegular or kBig
    std::string strNameKey;
    std::string strPicture;
    bool bOpen;

private:
    ZombieItem(int stage, int index, int kind, std::string nameKey, std::string picture, bool open);
};

} // namespace zx::game
