/*
 * Converts whole texts between UTF-8 and UTF-16, one code point at a time. Both directions start
 * out lossless, drop that flag at the first bad sequence and carry on to the end of the text.
 */
#include "host/Utf16.h"

#include "engine/base/Utf8.h"

namespace zx {

std::u16string Utf16::fromUtf8(std::string_view text, bool* lossless) {
    std::u16string out;
    out.reserve(text.size());
    bool ok = true;
    std::size_t i = 0;
    while (i < text.size()) {
        // Moves i past the sequence it read; the loop has no step of its own.
        const char32_t cp = decodeUtf8(text, i, ok);
        if (cp >= 0x10000) {
            // Splits the 20 bits above 0x10000 into two halves of ten. U+1F600 leaves 0xF600,
            // which becomes 0xD83D and 0xDE00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    if (lossless != nullptr)
        *lossless = ok;
    return out;
}

std::string Utf16::toUtf8(std::u16string_view text, bool* lossless) {
    std::string out;
    out.reserve(text.size());
    bool ok = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A high half counts only with a low half right after it; the length test comes first so
        // that a high half at the end is not read past. 0xD83D and 0xDE00 give U+1F600 again.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            const char32_t cp =
                0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            appendUtf8(out, cp);
            // The low half is used up too.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A lone surrogate has no UTF-8 form.
            ok = false;
            appendUtf8(out, kReplacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    if (lossless != nullptr)
        *lossless = ok;
    return out;
}

} // namespace zx
