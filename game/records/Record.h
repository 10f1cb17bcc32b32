#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/records/DataInterface.h"
#include "game/records/RecordFields.h"

namespace zx::game {

// Save compatibility. Players keep their saves from one version of the game
// to the next, and a cloud copy may come from an older or a newer version
// than the one that restores it, so every stored text must keep loading:
//
// - Adding a field: list it in the record's Fields() with its first-launch
//   default. A save made before it has no such key, and the field reads as
//   the accessor's fallback, not the default (integer -1, double 0, false,
//   empty text, an empty list): choose the key so that the fallback is
//   harmless, or repair it in AfterRead (MoneyData turns a key count of -1
//   into 0). The next save stores the key. A new key of a list element works
//   the same way (in the item's Fields()).
// - Dropping a field: take it out of Fields() and keep its key reserved. A
//   key the record does not list stays in the stored text untouched, so an
//   older version that still reads it finds its value; never give the key a
//   new meaning or another type.
// - Never rename a stored key, a key of a list element or a record key, and
//   never change a field's type: every existing save would lose the value.
//   Add a new key instead, and in AfterRead take the old key's value while
//   the new one is missing.
// - A newer save (keys this version does not know): loads, and its unknown
//   keys are kept through every save. Keys inside list elements are the
//   exception: a list is written anew from its items, so an element keeps
//   only the keys its item lists.
// - An older save (keys missing): loads with the fallbacks above. A saved
//   stage list is merged with the stage table, so stages added since appear.
// - Order: a new record stores its keys in Fields() order, a loaded one keeps
//   the order of its text and appends the keys it lacked; readers never
//   depend on it, but the save-compatibility fixtures pin it byte for byte.
// - "TIME_FLAG" is stamped by every save. A restore that is not forced only
//   takes a text with a later stamp, so one without a stamp (read as -1)
//   never replaces a saved record.
//
// The record pattern every record of the save store follows: it mirrors one
// dictionary, persisted under its record key through GameData. A concrete
// record lists its saved fields in Fields() (scalars and lists of items) and
// may hook the steps where it deviates (its catalogue built after loading,
// stamps added before storing, repairs after reading).
//
// Loading: a stored entry is read; a missing, cleared or unreadable one gives
// the defaults, which are stored at once (every key plus "TIME_FLAG" 0).
// Before LoadData there is no dictionary, and SetData, DicToData and
// DataToDic show the "Error" message box and change nothing.
class Record : public DataInterface {
public:
    void LoadData() override;
    void SaveData() override;
    void SetData(const std::string& text, bool force) override;
    void ClearData() override;
    std::string DataToString() override;
    void DicToData() override;
    void DataToDic() override;

    // The clock's whole seconds as records store them (32 bits, saturating):
    // "TIME_FLAG" and the energy stamps, and what they are compared with.
    static int NowSeconds();

    // A dictionary from outside (a restored text) that every field can take:
    // no number beyond an integer field's range ("TIME_FLAG" included). SetData
    // refuses a text that does not fit.
    bool Fits(const Dictionary& dict);

    const std::string& GetKey() const { return key_; }
    // Null until LoadData.
    Dictionary* GetDictionary() const { return dict_.get(); }

    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

protected:
    explicit Record(std::string key) : key_(std::move(key)) {}
    ~Record() = default;

    // Every saved field, once, with its key and first-launch default (lists
    // of items too).
    virtual void Fields(RecordFields& fields) = 0;
    // After the fields were read from the dictionary (repairs, log lines).
    virtual void AfterRead() {}
    // After DataToDic and the stamp, right before the dictionary is stored.
    virtual void BeforeStore(Dictionary&) {}
    // After LoadData has read the fields (catalogues built, lists merged).
    virtual void AfterLoad() {}

private:
    bool RequireDictionary(const char* operation) const;

    const std::string key_;
    RefPtr<Dictionary> dict_;
};

} // namespace zx::game
