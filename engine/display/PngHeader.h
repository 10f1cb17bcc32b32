#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zx {

// What a PNG file says about its picture without decoding it: the size and
// whether it has transparency (an alpha channel, or a tRNS chunk, which
// loads as palette alpha or a colour key). Only a complete, undamaged file
// has a header here: the signature, IHDR first, every chunk inside the file
// with its CRC right, IEND last. A file that fails any of these is left to
// the decoder, which reports it as it always has.
struct PngHeader {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;

    static std::optional<PngHeader> read(const std::uint8_t* data, std::size_t size);
};

} // namespace zx
