#pragma once

#include <span>

namespace zx::game {

class Record;

// Every record of the save store, once: its key, the manager that owns it and
// where it goes in the cloud copy. Launch and the cloud restore initialise
// the managers by walking it, every save of the whole state walks it, and the
// cloud text is written and applied from it, so a record that is in the
// table is loaded, saved and copied everywhere, and one that is not is
// caught by its test.
//
// Adding a record: its class (game/records), its key (RecordKeys.h), the
// manager that loads it, and one line in the table (RecordTable.cpp).
class RecordTable final {
public:
    struct Entry {
        // The store entry, and the member of the cloud text, that holds it.
        const char* key;
        // The record's place in the cloud text (0 first).
        int cloudSlot;
        // Creates the manager on first use and (re)creates and loads its
        // record, with the manager's own set-up.
        void (*init)();
        // The manager's record (an unloaded one before its init has run).
        Record& (*record)();
    };

    // In the order the managers are initialised and the records saved.
    static std::span<const Entry> Rows();
    // The same rows in the order of the cloud text.
    static std::span<const Entry* const> CloudRows();

    // Every manager's init, in table order; safe to run again (every record
    // is then reloaded from the store).
    static void InitAll();
    // Every record's SaveData, in table order, as one write of the store: a
    // crash leaves either all of them or the save before (a purchase is never
    // split between the wallet and what was bought), and it costs one flush.
    // False (logged) when it could not be written; nothing of it is then on
    // disk, and what could be written waits in memory for the next flush.
    // Written behind, see GameData::Batch::Commit.
    static bool SaveAll(bool writeBehind = false);

    RecordTable() = delete;
};

} // namespace zx::game
