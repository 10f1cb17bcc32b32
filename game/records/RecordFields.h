#pragma once

#include <initializer_list>
#include <string>

namespace zx {
class Dictionary;
}

namespace zx::game {

// Walks a record's saved fields once, for one of four jobs: fill the
// defaults into a new dictionary, read the fields from a dictionary, write
// them into it, or check that a dictionary from outside holds nothing a field
// cannot take (a number beyond an integer field's range). A record lists
// each field exactly once (key, member, default) in its Fields() function, so
// the jobs can never disagree about a key.
class RecordFields final {
public:
    enum class Mode { Defaults, Read, Write, Check };

    // A number an integer field can take: finite, and within the 32-bit
    // range once truncated toward zero.
    static bool FitsInt(const Dictionary& dict, const char* key);
    static bool FitsDouble(const Dictionary& dict, const char* key);
    // Every object of the list under listKey fits: its integer keys and its
    // double keys.
    static bool ListFits(const Dictionary& dict, const char* listKey,
                         std::initializer_list<const char*> intKeys,
                         std::initializer_list<const char*> doubleKeys);

    RecordFields(Mode mode, Dictionary* dict) : mode_(mode), dict_(dict) {}

    void Int(const char* key, int& field, int defaultValue);
    void Double(const char* key, double& field, double defaultValue);
    void Bool(const char* key, bool& field, bool defaultValue);
    void Text(const char* key, std::string& field, const std::string& defaultValue);

    Mode mode() const { return mode_; }
    Dictionary* dictionary() const { return dict_; }
    // Check mode: false once a field was found that cannot take its value.
    bool fits() const { return fits_; }

private:
    Mode mode_;
    Dictionary* dict_;
    bool fits_ = true;
};

} // namespace zx::game
