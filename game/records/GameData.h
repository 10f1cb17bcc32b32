#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zx {
class Dictionary;
}

namespace zx::game {

// The save store: one host-encoded JSON text per record key in the engine's
// settings store. Every write flushes, unless it is part of a batch.
//
// Guards that keep the player's data safe when the host misbehaves:
//  - an encoding that comes back empty (host unreachable), or one the host
//    cannot decode back to the same text, is never written, so the good entry
//    already stored stays;
//  - a stored entry that cannot be read back (its decoding is empty or not a
//    JSON object) is copied to "<key>.unreadable" before anything may replace
//    it; a later, different unreadable entry gets the next name
//    ("<key>.unreadable.2", ...), and the newest kKeptUnreadable copies of a
//    key are kept;
//  - such an entry is not overwritten by this process while it might be good
//    (it may read again once the host decodes); it is replaced only once the
//    host is seen to decode what it encodes and the entry still does not read.
class GameData final {
public:
    static constexpr int kKeptUnreadable = 5;

    static GameData* CreateInstance();

    // False when the entry is missing or holds the cleared sentinel.
    bool IsInitData(const std::string& key) const;
    // JSON text of dict, encoded, written and flushed (or left to the open
    // batch to flush). False when nothing was written (see the guards above)
    // or the store could not flush.
    bool SaveData(const std::string& key, const Dictionary* dict);
    void ClearData(const std::string& key);
    // The decoded stored text (empty when missing or undecodable).
    std::string GetDataStr(const std::string& key) const;
    // The stored text as a new dictionary; null (and a log line, and the
    // entry kept aside) when it does not decode to a JSON object.
    Dictionary* LoadData(const std::string& key);

    // Several writes as one: while a batch is open, SaveData and ClearData
    // write the store in memory only, and Commit flushes them together, so a
    // crash leaves all of them or none (the store's rename is the commit
    // point) and the whole batch costs one flush. A batch opened inside
    // another joins it. One that is not committed is undone.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // One flush for every write. False, with a log line, when a write of
        // the batch was refused (every entry it wrote is then put back and
        // nothing is flushed) or when the flush failed (the entries then wait
        // in memory, whole, for the next flush). Written behind, the flush is
        // handed to the store's writer thread (UserDefault::flushInBackground)
        // and true means the entries were taken for writing; a write that
        // fails there is logged and written again by the next flush.
        bool Commit(bool writeBehind = false);
        // Puts back every entry the batch wrote, as it was before.
        void Undo();

    private:
        friend class GameData;
        enum class State { Open, Joined, Flushed, FlushFailed, Undone };
        State state_ = State::Open;
        // Every entry written, as it was before its first write (none: absent).
        std::vector<std::pair<std::string, std::optional<std::string>>> before_;
        bool refused_ = false;
    };

private:
    GameData() = default;
    // Writes encoded under key if the guards allow it; false when refused.
    bool Write(const std::string& key, const std::string& text, const std::string& encoded);
    bool MayReplace(const std::string& key, const std::string& text, const std::string& encoded);
    void KeepUnreadable(const std::string& key, const std::string& raw);

    // Entries that could not be read in this process, with the stored text
    // that could not be read.
    std::map<std::string, std::string> unreadable_;

    Batch* batch_ = nullptr;
};

} // namespace zx::game
