#pragma once

#include <string>
#include <string_view>

namespace zx {

// The two-letter language code of a locale value: "ko_KR.UTF-8", "pt-BR",
// "de:en" give "ko", "pt", "de"; empty when the value names no language.
std::string languageOfLocale(std::string_view value);

// The user's language from the environment, LANGUAGE, LC_ALL, LC_MESSAGES,
// then LANG (the first that is set and not empty decides); "en" when none is
// set, or when the deciding one is the "C" or "POSIX" locale or names no
// language.
std::string languageFromEnvironment();

} // namespace zx
