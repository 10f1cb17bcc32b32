#pragma once

#include <memory>

#include "game/records/CrossPromoteData.h"

namespace zx::game {

// Keeps the maker's promoted titles loaded, so they are saved, copied to the
// cloud and restored like every other record. Nothing in the game shows them.
class CrossPromoteManager final {
public:
    static CrossPromoteManager* CreateInstance();

    // (Re)creates and loads the record.
    void InitManager();
    // Before InitManager an unloaded record.
    CrossPromoteData& GetCrossPromoteData() const { return *data_; }

    CrossPromoteManager(const CrossPromoteManager&) = delete;
    CrossPromoteManager& operator=(const CrossPromoteManager&) = delete;

private:
    CrossPromoteManager();

    std::unique_ptr<CrossPromoteData> data_;
};

} // namespace zx::game
