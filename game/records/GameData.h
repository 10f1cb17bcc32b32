#pragma once

#include <string>

namespace zx {
class Dictionary;
}

namespace zx::game {

// The save store: one host-encoded JSON text per record key in the engine's
// settings store. Stateless; every write flushes.
//
// Two guards keep the player's data safe when the host misbehaves:
//  - an encoding that comes back empty (host unreachable) is never written,
//    so the good entry already stored stays;
//  - a stored entry that cannot be read back (its decoding is empty or not a
//    JSON object) is copied once to "<key>.unreadable" before anything may
//    replace it, so a damaged or foreign save can still be recovered by hand.
class GameData final {
public:
    static GameData* CreateInstance();

    // False when the entry is missing or holds the cleared sentinel.
    bool IsInitData(const std::string& key) const;
    // JSON text of dict, encoded, written and flushed. False when nothing was
    // written (the encoding came back empty, or the store could not flush).
    bool SaveData(const std::string& key, const Dictionary* dict);
    void ClearData(const std::string& key);
    // The decoded stored text (empty when missing or undecodable).
    std::string GetDataStr(const std::string& key) const;
    // The stored text as a new dictionary; null (and a log line, and the
    // entry kept aside) when it does not decode to a JSON object.
    Dictionary* LoadData(const std::string& key);

private:
    GameData() = default;
    void KeepUnreadable(const std::string& key, const std::string& raw);
};

} // namespace zx::game
