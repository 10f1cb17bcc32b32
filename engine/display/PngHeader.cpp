#include "engine/display/PngHeader.h"

#include <array>
#include <cstring>

namespace zx {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger is not a picture anyone ships, and keeps width * height * 4 in range.
constexpr std::uint32_t kMaxSide = 16384;

std::uint32_t BigEndian(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// The CRC-32 of PNG chunks (ISO 3309, as zlib computes it), eight bytes at a
// step: every atlas page is checked whole when it is loaded, and a byte at a
// time was most of the cost of loading a scene headless.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

const CrcTables& Tables() {
    static const CrcTables tables = [] {
        CrcTables t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        // Table k: the CRC of a byte followed by k zero bytes.
        for (std::size_t k = 1; k < 8; ++k)
            for (std::size_t n = 0; n < 256; ++n)
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xff];
        return t;
    }();
    return tables;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    const CrcTables& t = Tables();
    std::uint32_t c = 0xffffffffu;
    for (; size >= 8; data += 8, size -= 8) {
        const std::uint32_t low =
            c ^
            (static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
             static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24);
        c = t[7][low & 0xff] ^ t[6][(low >> 8) & 0xff] ^ t[5][(low >> 16) & 0xff] ^
            t[4][low >> 24] ^ t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
    }
    for (; size > 0; ++data, --size)
        c = t[0][(c ^ *data) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

} // namespace

std::optional<PngHeader> PngHeader::read(const std::uint8_t* data, std::size_t size) {
    if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    PngHeader header;
    bool sawHeader = false;
    std::size_t at = sizeof kSignature;
    while (size - at >= 12) {
        const std::uint32_t length = BigEndian(data + at);
        if (length > size - at - 12)
            return std::nullopt; // cut short
        const std::uint8_t* type = data + at + 4;
        const std::uint8_t* body = type + 4;
        if (Crc32(type, 4 + length) != BigEndian(body + length))
            return std::nullopt;
        if (!sawHeader) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13)
                return std::nullopt;
            const std::uint32_t w = BigEndian(body), h = BigEndian(body + 4);
            const std::uint8_t colourType = body[9];
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
                return std::nullopt;
            header.width = static_cast<int>(w);
            header.height = static_cast<int>(h);
            header.hasAlpha = colourType == 4 || colourType == 6;
            sawHeader = true;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            header.hasAlpha = true;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return header;
        }
        at += 12 + length;
    }
    return std::nullopt; // no IEND: cut short
}

} // namespace zx
