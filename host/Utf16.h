#pragma once

#include <string>
#include <string_view>

namespace zx {

// Conversions between the game's UTF-8 texts and the UTF-16 of Java strings.
// JNI's own "UTF" functions speak modified UTF-8 (characters outside the BMP as
// two three-byte surrogates, NUL as two bytes), which would garble emoji and
// break the game's text comparisons, so the JNI host goes through UTF-16.
// Malformed input never stops a conversion: each bad sequence becomes U+FFFD
// and `lossless` (when given) turns false.
class Utf16 final {
public:
    static std::u16string fromUtf8(std::string_view text, bool* lossless = nullptr);
    static std::string toUtf8(std::u16string_view text, bool* lossless = nullptr);
};

} // namespace zx
