/*
 * Turns a text into a tagged base64 string and back. encode() packs three bytes into four
 * characters and pads the last group; decode() reverses this group by group and gives no value at
 * the first thing encode() could not have written. Both work on bytes, so the text may hold NULs.
 */
#include "host/desktop/DataCodec.h"

namespace zx {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The padding sign gives -1 as well, so a "=" outside the counted padding makes decode() refuse
// the text.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string DataCodec::encode(std::string_view text) {
    std::string out(kPrefix);
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters after the tag.
    out.reserve(kPrefix.size() + (text.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= text.size(); i += 3) {
        // The casts keep bytes from 0x80 up from spreading sign bits over their neighbours. "Man"
        // is 0x4D616E and becomes "TWFu".
        const unsigned v = static_cast<unsigned char>(text[i]) << 16 |
                           static_cast<unsigned char>(text[i + 1]) << 8 |
                           static_cast<unsigned char>(text[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = text.size() - i;
    // A lone "M" becomes "TQ==" and "Ma" becomes "TWE=", the unused low bits being zero.
    if (rest == 1) {
        const unsigned v = static_cast<unsigned char>(text[i]) << 16;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned v = static_cast<unsigned char>(text[i]) << 16 |
                           static_cast<unsigned char>(text[i + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> DataCodec::decode(std::string_view encoded) {
    if (!encoded.starts_with(kPrefix))
        return std::nullopt;
    const std::string_view body = encoded.substr(kPrefix.size());
    // An empty body passes: the bare tag is the encoding of the empty text.
    if (body.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(body.size() / 4 * 3);
    for (std::size_t i = 0; i < body.size(); i += 4) {
        const bool last = i + 4 == body.size();
        // Padding is recognised in the last group alone. A "=" followed by another character is
        // not counted and fails in sextet().
        const int padding =
            last ? (body[i + 3] == '=') + (body[i + 2] == '=' && body[i + 3] == '=') : 0;
        int s[4];
        for (int k = 0; k < 4 - padding; ++k) {
            s[k] = sextet(body[i + k]);
            if (s[k] < 0)
                return std::nullopt;
        }
        for (int k = 4 - padding; k < 4; ++k)
            s[k] = 0;
        // For "TQ==" this is 0x4D0000 and gives "M"; "TR==" gives 0x4D1000, whose leftover bits
        // make the next test refuse it.
        const unsigned v =
            unsigned(s[0]) << 18 | unsigned(s[1]) << 12 | unsigned(s[2]) << 6 | unsigned(s[3]);
        // Bits below the last whole byte must be zero, or two encodings would
        // decode to the same text.
        if ((padding == 1 && (v & 0xFF) != 0) || (padding == 2 && (v & 0xFFFF) != 0))
            return std::nullopt;
        out += static_cast<char>(v >> 16 & 0xFF);
        if (padding < 2)
            out += static_cast<char>(v >> 8 & 0xFF);
        if (padding < 1)
            out += static_cast<char>(v & 0xFF);
    }
    return out;
}

} // namespace zx
