#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/records/DataInterface.h"
#include "game/records/RecordFields.h"

namespace zx::game {

// The record pattern every record of the save store follows: it mirrors one
// dictionary, persisted under its record key through GameData. A concrete
// record lists its saved fields in Fields() and may hook the steps where it
// deviates (its catalogue built after loading, stamps added before storing,
// repairs after reading, list fields stored as arrays).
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

    // Every saved scalar field, once, with its key and first-launch default.
    virtual void Fields(RecordFields& fields) = 0;
    // Saved fields that are not scalars (lists stored as arrays): defaults,
    // reading and writing. Most records have none.
    virtual void DefaultExtras(Dictionary&) {}
    virtual void ReadExtras(const Dictionary&) {}
    virtual void WriteExtras(Dictionary&) {}
    virtual bool ExtrasFit(const Dictionary&) const { return true; }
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
