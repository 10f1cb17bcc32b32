/*
 * Converts between UTF-8 bytes and code points, one character per call. The decoder takes from the
 * lead byte both the number of bytes to follow and the smallest value that length may carry,
 * gathers the rest, and checks the result last; the encoder chooses the length by the size of the
 * code point.
 */
#include "engine/base/Utf8.h"

namespace zx {

char32_t decodeUtf8(std::string_view text, std::size_t& i, bool& ok) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        ok = false;
        return kReplacementCharacter;
    }
    for (int k = 0; k < extra; ++k) {
        // i stays on the byte that breaks the sequence, so the next call reads it as a lead: E2 41
        // gives U+FFFD, then 'A'.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            ok = false;
            return kReplacementCharacter;
        }
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    // E0 80 80 gathers to 0, under its minimum of 0x800, and is refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ok = false;
        return kReplacementCharacter;
    }
    return cp;
}

char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    bool ignored = true;
    return decodeUtf8(text, i, ignored);
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace zx
