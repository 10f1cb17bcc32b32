#pragma once

#include <string>

#include "game/records/Record.h"

namespace zx::game {

// The saved hero level and the hero-level catalogue, read from
// data/level.xml each time the record loads. Owned by LevelManager.
class LevelData final : public Record {
public:
    explicit LevelData(std::string key);

    int nNowLevel = 0;
    // LevelItem objects in file order; never null (empty when the file
    // cannot be read).
    RefPtr<Array> arLevelList;

    // The LevelItem list of "data/<name>.xml". A file that is missing or does
    // not parse gives an empty list, the reader's error in the log and the
    // "Error" message box; an element an item lacks reads as 0.
    static Array* LoadDataFromXML(const std::string& name);

protected:
    void Fields(RecordFields& f) override;
    void AfterLoad() override;
};

} // namespace zx::game
