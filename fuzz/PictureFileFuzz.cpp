// A picture file as the game decodes its pages: some rectangles of it, or all
// of it, through the band decoding and the libpng one, never read outside the
// file, hang or crash. Where the band decoding gives pixels for a file whose
// chunks are whole, they are the pixels IMG_Load gives; and a texture of the
// file the texture cache would take, decoded by parts and then whole,
// shows pixels or transparency.
//
// Every chunk's CRC is put right before the file is decoded, as the game
// loads only files whose CRCs are right; the fuzzer's changes then reach the
// chunks' contents instead of stopping at the first CRC.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/display/PngHeader.h"
#include "engine/display/PngRects.h"
#include "engine/display/Texture2D.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::uint32_t BigEndian(const std::string& s, std::size_t at) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data() + at);
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void PutRightCrcs(std::string& file) {
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = BigEndian(file, at);
        if (length > file.size() - at - 12)
            return;
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), length + 4));
        for (int i = 0; i < 4; ++i)
            file[at + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i) & 0xff);
        at += 12 + length;
    }
}

void Check(const std::vector<SDL_Surface*>& parts, const std::vector<SDL_Rect>& rects) {
    if (!parts.empty() && parts.size() != rects.size())
        zx::fuzz::Finding("a part missing");
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i]->w != rects[i].w || parts[i]->h != rects[i].h)
            zx::fuzz::Finding("a part of another size");
}

void FreeAll(const std::vector<SDL_Surface*>& parts) {
    for (SDL_Surface* s : parts)
        SDL_FreeSurface(s);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zx::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zx;
    std::string file(reinterpret_cast<const char*>(data), size);
    PutRightCrcs(file);
    if (file.size() < 33)
        return 0;
    // The size the header says, kept small so that a run stays quick.
    const int width = static_cast<int>(std::min<std::uint32_t>(BigEndian(file, 16), 300));
    const int height = static_cast<int>(std::min<std::uint32_t>(BigEndian(file, 20), 300));
    if (width <= 0 || height <= 0)
        return 0;
    const std::vector<SDL_Rect> rects = {
        {0, 0, width, height},
        {0, 0, 1, 1},
        {width / 3, height / 2, std::max(1, width / 2), std::max(1, height / 3)},
        {0, height - 1, width, 1}};
    const std::vector<SDL_Surface*> bands = DecodePngBands(file, rects);
    Check(bands, rects);
    const std::vector<SDL_Surface*> rows = DecodePngRects(file, rects);
    Check(rows, rects);
    if (!bands.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
        SDL_Surface* rgba =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_FreeSurface(loaded);
        if (rgba && rgba->w == width && rgba->h == height)
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (int y = 0; y < rects[i].h; ++y)
                    if (std::memcmp(static_cast<const std::uint8_t*>(bands[i]->pixels) +
                                        y * bands[i]->pitch,
                                    static_cast<const std::uint8_t*>(rgba->pixels) +
                                        (rects[i].y + y) * rgba->pitch + rects[i].x * 4,
                                    static_cast<std::size_t>(rects[i].w) * 4) != 0)
                        fuzz::Finding("band pixels differ from IMG_Load's");
        SDL_FreeSurface(rgba);
    }
    FreeAll(bands);
    FreeAll(rows);
    // As the texture cache makes one: only for a file whose header reads.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    if (const auto header = PngHeader::read(bytes, file.size());
        header && header->width <= 300 && header->height <= 300) {
        RefPtr<Texture2D> texture(Texture2D::createDeferred(file, header->width, header->height,
                                                            header->hasAlpha, "fuzz.png"));
        if (texture) {
            texture->decodeParts({rects[2]});
            SDL_Rect where;
            texture->partHolding(rects[2], where);
            (void)texture->pixelAt(width - 1, height - 1);
        }
    }
    AutoreleasePool::instance().drain();
    return 0;
}
