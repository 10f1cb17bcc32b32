/*
 * Moves a record between its member fields, its dictionary and the save store. The record's own
 * Fields() list drives the work: a RecordFields walker in the chosen mode fills defaults, reads,
 * writes or checks. LoadData has to come first, because it provides the dictionary that the other
 * steps need. Saving then runs from fields to dictionary, stamp, BeforeStore and store.
 */
#include "game/records/Record.h"

#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"
#include "game/app/Commons.h"
#include "game/records/GameData.h"
#include "game/records/RecordKeys.h"

namespace zx::game {

int Record::NowSeconds() {
    return Number::truncate(static_cast<double>(Clock::nowSeconds()));
}

bool Record::RequireDictionary(const char* operation) const {
    if (dict_)
        return true;
    messageBox(std::string("Call LoadData before call ") + operation, "Error");
    return false;
}

void Record::LoadData() {
    GameData* store = GameData::CreateInstance();
    Dictionary* loaded = store->IsInitData(key_) ? store->LoadData(key_) : nullptr;
    if (!loaded) {
        loaded = Dictionary::create();
        RecordFields defaults(RecordFields::Mode::Defaults, loaded, key_);
        Fields(defaults);
        // Stamp 0 lets an unforced restore with any positive stamp replace fresh defaults.
        Commons::SetIntForDictionary(kTimeFlag, 0, loaded);
        store->SaveData(key_, loaded);
    }
    dict_ = loaded;
    DicToData();
    AfterLoad();
}

void Record::SaveData() {
    if (!RequireDictionary("DataToDic"))
        return;
    DataToDic();
    Commons::SetIntForDictionary(kTimeFlag, NowSeconds(), dict_.get());
    BeforeStore(*dict_);
    GameData::CreateInstance()->SaveData(key_, dict_.get());
}

void Record::SetData(const std::string& text, bool force) {
    if (!RequireDictionary("SetData"))
        return;
    RefPtr<Dictionary> incoming = Json::dictionaryFromString(text);
    if (!incoming) {
        // Not a JSON object: nothing to adopt; the record stays as it is.
        return;
    }
    // This test applies to forced restores too, and comes before any change, so a refused text
    // leaves both dictionary and fields as they were.
    if (!Fits(*incoming)) {
        ZX_LOGE("SetData: \"%s\" holds a number out of range for its field; nothing changes",
                key_.c_str());
        return;
    }
    const int theirs = Commons::GetIntFromDictionary(kTimeFlag, incoming.get());
    const int ours = Commons::GetIntFromDictionary(kTimeFlag, dict_.get());
    // Equal stamps keep the current record: with ours at 100, a text stamped 100 is ignored and
    // one stamped 101 is taken.
    if (!force && theirs <= ours)
        return;
    dict_->removeAllObjects();
    dict_ = incoming;
    // AfterLoad does not run on this path and nothing is written to the store; that takes a
    // SaveData call.
    DicToData();
}

bool Record::Fits(const Dictionary& dict) {
    // Check mode only reads the dictionary.
    RecordFields checker(RecordFields::Mode::Check, const_cast<Dictionary*>(&dict), key_);
    Fields(checker);
    return checker.fits() && RecordFields::FitsInt(dict, kTimeFlag);
}

void Record::ClearData() {
    // Clears the stored entry only. The fields and the dictionary keep their values, so a later
    // SaveData stores them again.
    GameData::CreateInstance()->ClearData(key_);
}

std::string Record::DataToString() {
    // Asks the store, not the fields, so changes made since the last SaveData are not in the text.
    return GameData::CreateInstance()->GetDataStr(key_);
}

void Record::DicToData() {
    if (!RequireDictionary("DicToData"))
        return;
    RecordFields reader(RecordFields::Mode::Read, dict_.get(), key_);
    Fields(reader);
    AfterRead();
}

void Record::DataToDic() {
    if (!RequireDictionary("DataToDic"))
        return;
    RecordFields writer(RecordFields::Mode::Write, dict_.get(), key_);
    Fields(writer);
}

} // namespace zx::game
