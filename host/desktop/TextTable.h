#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace zx {

// The localised texts of one language: <resources>/texts/<language>.json, a
// flat JSON object of key -> text. A language without a file (or with a damaged
// one) falls back to English; without that too the table is empty and every
// look-up gives the caller's default.
class TextTable final {
public:
    TextTable() = default;
    TextTable(const std::string& resourceFolder, const std::string& language);

    // The text for key (exact, case-sensitive), or fallback when there is none.
    std::string text(std::string_view key, std::string_view fallback) const;
    bool contains(std::string_view key) const { return texts_.count(std::string(key)) != 0; }
    std::size_t size() const { return texts_.size(); }
    // The language whose file was read ("" when none).
    const std::string& loadedLanguage() const { return loaded_; }

private:
    bool load(const std::string& path);

    std::unordered_map<std::string, std::string> texts_;
    std::string loaded_;
};

} // namespace zx
