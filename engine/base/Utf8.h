#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zx {

// UTF-8, the one decoder of the engine and the host. Decoding is strict (no
// overlong forms, no encoded surrogates, nothing above U+10FFFF) and never
// stops: a bad sequence reads as U+FFFD and consumes only the bytes read so
// far, so the character after it survives.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point at text[i], advancing i past it (i < text.size()); ok turns
// false on a bad sequence and is left alone otherwise.
char32_t decodeUtf8(std::string_view text, std::size_t& i, bool& ok);
char32_t decodeUtf8(std::string_view text, std::size_t& i);

// Appends the code point's UTF-8 form (U+FFFD for a surrogate or a value
// above U+10FFFF, which have none).
void appendUtf8(std::string& out, char32_t cp);

} // namespace zx
