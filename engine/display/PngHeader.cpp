#include "engine/display/PngHeader.h"

#include <cstring>

#include <libdeflate.h>

namespace zx {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger is not a picture anyone ships, and keeps width * height * 4 in range.
constexpr std::uint32_t kMaxSide = 16384;

std::uint32_t BigEndian(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// The CRC-32 of PNG chunks (ISO 3309, as zlib computes it). Every atlas page
// is checked whole when it is loaded; libdeflate's CRC uses the processor's
// carry-less multiply where there is one.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    return libdeflate_crc32(0, data, size);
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
