/*
 * Reduces locale names to lower-case two-letter codes and picks the user's one from the
 * environment, with English as the fallback.
 */
#include "engine/base/Locale.h"

#include <cctype>
#include <cstdlib>

namespace zx {

std::string languageOfLocale(std::string_view value) {
    const std::size_t end = value.find_first_of(":_.@-");
    const std::string_view code = value.substr(0, end);
    // The casts are needed because isalpha is undefined for negative char values.
    if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1])))
        return {};
    return {static_cast<char>(std::tolower(static_cast<unsigned char>(code[0]))),
            static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])))};
}

std::string languageFromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        // The search ends here even without a code: LC_ALL=C with LANG=ko_KR gives "en".
        const std::string code = languageOfLocale(value);
        return code.empty() ? "en" : code;
    }
    return "en";
}

} // namespace zx
