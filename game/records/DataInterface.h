#pragma once

#include <string>

namespace zx::game {

// What every record of the save store offers, in this slot order. Records are
// never deleted through this interface.
class DataInterface {
public:
    virtual void LoadData() = 0;
    virtual void SaveData() = 0;
    // Replaces the contents with a JSON text from outside (the cloud restore):
    // when force is set or the text's "TIME_FLAG" is newer. Does not save.
    virtual void SetData(const std::string& text, bool force) = 0;
    virtual void ClearData() = 0;
    // The text last stored, not the state in memory.
    virtual std::string DataToString() = 0;
    virtual void DicToData() = 0;
    virtual void DataToDic() = 0;

protected:
    DataInterface() = default;
    ~DataInterface() = default;
};

} // namespace zx::game
