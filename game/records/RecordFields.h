#pragma once

#include <string>

namespace zx {
class Dictionary;
}

namespace zx::game {

// Walks a record's saved fields once, for one of three jobs: fill the
// defaults into a new dictionary, read the fields from a dictionary, or write
// them into it. A record lists each field exactly once (key, member, default)
// in its Fields() function, so the three jobs can never disagree about a key.
class RecordFields final {
public:
    enum class Mode { Defaults, Read, Write };

    RecordFields(Mode mode, Dictionary* dict) : mode_(mode), dict_(dict) {}

    void Int(const char* key, int& field, int defaultValue);
    void Double(const char* key, double& field, double defaultValue);
    void Bool(const char* key, bool& field, bool defaultValue);
    void Text(const char* key, std::string& field, const std::string& defaultValue);

    Mode mode() const { return mode_; }
    Dictionary* dictionary() const { return dict_; }

private:
    Mode mode_;
    Dictionary* dict_;
};

} // namespace zx::game
