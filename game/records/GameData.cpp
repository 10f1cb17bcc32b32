/*
 * Stores each record as encoded JSON text and protects the entry already held. Writes pass through
 * Write, which asks MayReplace before it touches the store; LoadData feeds that check by noting
 * entries that did not read and copying them aside. While a batch is open the same path also
 * remembers earlier values, and flushing waits for Commit. The notes start empty in each process,
 * so a record has to be loaded before it is saved for its unreadable entry to be guarded.
 */
#include "game/records/GameData.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/platform/UserDefault.h"
#include "game/app/Commons.h"
#include "game/records/RecordKeys.h"

namespace zx::game {
namespace {

constexpr const char* kUnreadableSuffix = ".unreadable";

// True when the stored text decodes to a JSON object.
bool Readable(const std::string& raw) {
    const std::string text = Commons::Decode_data(raw);
    return !text.empty() && RefPtr<Dictionary>(Json::dictionaryFromString(text)) != nullptr;
}

// The number of a kept copy's name: "<key>.unreadable" is 1, then
// "<key>.unreadable.N"; 0 for any other name.
int CopyNumber(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    if (name.size() == prefix.size())
        return 1;
    // A number needs a dot and at least one digit: "Money.unreadable.12" gives 12,
    // "Money.unreadable." and "Money.unreadableX" give 0.
    if (name[prefix.size()] != '.' || name.size() == prefix.size() + 1)
        return 0;
    int n = 0;
    for (std::size_t i = prefix.size() + 1; i < name.size(); ++i) {
        // The limit is tested before the next digit is added, so n can reach 1000009 at most and
        // the int cannot overflow.
        if (name[i] < '0' || name[i] > '9' || n > 100000)
            return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

std::string CopyName(const std::string& prefix, int n) {
    return n == 1 ? prefix : prefix + "." + std::to_string(n);
}

} // namespace

GameData* GameData::CreateInstance() {
    static GameData* instance = new GameData();
    return instance;
}

bool GameData::IsInitData(const std::string& key) const {
    // The fallback is the encoded sentinel, so a missing entry goes through the same decoding as a
    // cleared one.
    const std::string stored =
        UserDefault::getInstance()->getStringForKey(key, Commons::Encode_data(kNoData));
    return Commons::Decode_data(stored) != kNoData;
}

bool GameData::SaveData(const std::string& key, const Dictionary* dict) {
    const std::string json = Json::stringFromDictionary(dict);
    ZX_LOGI("SaveData B=>%s", json.c_str());
    const std::string encoded = Commons::Encode_data(json);
    ZX_LOGI("SaveData A=>%s", encoded.c_str());
    if (!Write(key, json, encoded))
        return false;
    // Inside a batch, true means written in memory only; whether it was flushed is known from
    // Commit.
    return batch_ || UserDefault::getInstance()->flush();
}

void GameData::ClearData(const std::string& key) {
    if (Write(key, kNoData, Commons::Encode_data(kNoData)) && !batch_)
        UserDefault::getInstance()->flush();
}

bool GameData::Write(const std::string& key, const std::string& text, const std::string& encoded) {
    // Comes first, so that a refused write leaves neither the store nor the batch's list of
    // earlier values changed.
    if (!MayReplace(key, text, encoded))
        return false;
    UserDefault* store = UserDefault::getInstance();
    if (batch_) {
        // Only the first write of a key is remembered. If the store holds A and the batch writes B
        // and then C, before_ keeps A; recording B as well would make Undo end on the batch's own
        // text.
        const bool seen = std::any_of(batch_->before_.begin(), batch_->before_.end(),
                                      [&key](const auto& entry) { return entry.first == key; });
        if (!seen)
            batch_->before_.emplace_back(key, store->hasKey(key)
                                                  ? std::optional(store->getStringForKey(key))
                                                  : std::nullopt);
    }
    store->setStringForKey(key, encoded);
    return true;
}

bool GameData::MayReplace(const std::string& key, const std::string& text,
                          const std::string& encoded) {
    // Decodes the new text again before it is stored, which costs a further decoding for each
    // write.
    const bool hostWorks = !encoded.empty() && Commons::Decode_data(encoded) == text;
    if (!hostWorks) {
        // Written, it could never be read back: the stored entry is better.
        ZX_LOGW("SaveData: the host cannot %s \"%s\"; the stored entry is kept",
                encoded.empty() ? "encode" : "decode what it encodes for", key.c_str());
        // Makes the outer Commit undo the whole batch instead of flushing part of it.
        if (batch_)
            batch_->refused_ = true;
        return false;
    }
    const auto held = unreadable_.find(key);
    if (held == unreadable_.end())
        return true;
    const std::string raw = UserDefault::getInstance()->getStringForKey(key, "");
    // If the stored text differs from the one noted at load, the note is out of date and the entry
    // may be replaced.
    if (raw == held->second && Readable(raw)) {
        // It could not be read at load only because the host could not
        // decode then. It is the player's save: the next launch loads it.
        ZX_LOGW("SaveData: \"%s\" reads again; it is kept for the next launch", key.c_str());
        return false;
    }
    // Replaced since, or damaged whatever the host does (and kept aside).
    unreadable_.erase(held);
    return true;
}

std::string GameData::GetDataStr(const std::string& key) const {
    return Commons::Decode_data(UserDefault::getInstance()->getStringForKey(key, ""));
}

Dictionary* GameData::LoadData(const std::string& key) {
    const std::string raw = UserDefault::getInstance()->getStringForKey(key, "");
    const std::string text = Commons::Decode_data(raw);
    Dictionary* dict = text.empty() ? nullptr : Json::dictionaryFromString(text);
    if (dict) {
        // A good read drops an earlier note, so later saves of this key are not held back.
        unreadable_.erase(key);
        return dict;
    }
    ZX_LOGW("LoadData: \"%s\" does not hold a readable record; defaults are used", key.c_str());
    // An empty text means there is nothing to keep aside, and the next save may write the key
    // freely.
    if (!raw.empty()) {
        unreadable_[key] = raw;
        KeepUnreadable(key, raw);
    }
    return nullptr;
}

void GameData::KeepUnreadable(const std::string& key, const std::string& raw) {
    UserDefault* store = UserDefault::getInstance();
    const std::string prefix = key + kUnreadableSuffix;
    std::vector<int> kept;
    for (const std::string& name : store->keys()) {
        if (const int n = CopyNumber(name, prefix)) {
            // Compared by content, so loading the same damaged entry at every launch does not push
            // out older copies.
            if (store->getStringForKey(name) == raw)
                return; // this copy is kept already
            kept.push_back(n);
        }
    }
    std::sort(kept.begin(), kept.end());
    // Counts on from the highest number, not from how many copies there are: with 3, 4 and 5 kept,
    // the next is 6.
    const int next = kept.empty() ? 1 : kept.back() + 1;
    const std::string aside = CopyName(prefix, next);
    store->setStringForKey(aside, raw);
    kept.push_back(next);
    // The list is in ascending order with the new copy last, so the oldest go first. With 1 to 5
    // kept and 6 added, only copy 1 is deleted.
    for (std::size_t i = 0; i + kKeptUnreadable < kept.size(); ++i)
        store->deleteValueForKey(CopyName(prefix, kept[i]));
    // The copy is not listed in the batch's before_, so it stays in the store even if the batch is
    // undone.
    if (!batch_)
        store->flush();
    ZX_LOGW("LoadData: the unreadable \"%s\" entry is kept as \"%s\"", key.c_str(), aside.c_str());
}

// --- batches ---------------------------------------------------------------------

GameData::Batch::Batch() {
    GameData* data = CreateInstance();
    // A joined batch leaves batch_ pointing at the outer one, which collects the writes; its own
    // Undo and destructor then change nothing.
    if (data->batch_)
        state_ = State::Joined;
    else
        data->batch_ = this;
}

GameData::Batch::~Batch() {
    // A batch whose flush failed is left alone here; its entries stay in memory unless the caller
    // calls Undo.
    if (state_ == State::Open)
        Undo();
}

bool GameData::Batch::Commit(bool writeBehind) {
    GameData* data = CreateInstance();
    // Reports only whether the outer batch has been refused so far, and flushes nothing. The outer
    // batch must still be open, since batch_ is dereferenced.
    if (state_ == State::Joined)
        return !data->batch_->refused_;
    // A repeated Commit returns the earlier outcome without another flush.
    if (state_ != State::Open)
        return state_ == State::Flushed;
    if (refused_) {
        ZX_LOGW("SaveData: a record of a save of several could not be written; none of them is");
        Undo();
        return false;
    }
    data->batch_ = nullptr;
    UserDefault* store = UserDefault::getInstance();
    if (writeBehind) {
        store->flushInBackground();
        state_ = State::Flushed;
    } else {
        state_ = store->flush() ? State::Flushed : State::FlushFailed;
    }
    return state_ == State::Flushed;
}

void GameData::Batch::Undo() {
    // After a successful Commit before_ is still filled, so this test is what keeps a late Undo
    // from bringing back old values.
    if (state_ != State::Open && state_ != State::FlushFailed)
        return;
    GameData* data = CreateInstance();
    // After a failed flush batch_ was already cleared and may by now belong to a newer batch,
    // which must stay open.
    if (data->batch_ == this)
        data->batch_ = nullptr;
    state_ = State::Undone;
    UserDefault* store = UserDefault::getInstance();
    // Restores the store in memory without flushing; a key that was absent before the batch is
    // deleted again.
    for (const auto& [key, value] : before_) {
        if (value)
            store->setStringForKey(key, *value);
        else
            store->deleteValueForKey(key);
    }
}

} // namespace zx::game
