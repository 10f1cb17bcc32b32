#include "engine/display/PngRects.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include <libdeflate.h>
#include <png.h>

namespace zx {
namespace {

using Surfaces = std::vector<SDL_Surface*>;

bool InsidePicture(const std::vector<SDL_Rect>& rects, std::uint32_t width, std::uint32_t height) {
    for (const SDL_Rect& r : rects)
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 ||
            static_cast<std::uint32_t>(r.x) + static_cast<std::uint32_t>(r.w) > width ||
            static_cast<std::uint32_t>(r.y) + static_cast<std::uint32_t>(r.h) > height)
            return false;
    return true;
}

// Row y of the picture, unfiltered, into every rectangle that holds it.
void CopyRow(const std::uint8_t* row, int y, bool rgba, const std::vector<SDL_Rect>& rects,
             const Surfaces& surfaces) {
    const int channels = rgba ? 4 : 3;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const SDL_Rect& r = rects[i];
        if (y < r.y || y >= r.y + r.h)
            continue;
        SDL_Surface* s = surfaces[i];
        auto* out = static_cast<std::uint8_t*>(s->pixels) + (y - r.y) * s->pitch;
        const std::uint8_t* in = row + static_cast<std::size_t>(r.x) * channels;
        if (rgba) {
            std::memcpy(out, in, static_cast<std::size_t>(r.w) * 4);
            continue;
        }
        for (int x = 0; x < r.w; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
    }
}

// ---- Files in bands ----

std::uint32_t BigEndian(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

struct Bands {
    std::uint32_t width = 0, height = 0, rows = 0;
    bool rgba = false;
    // Each band's compressed bytes in the file.
    std::vector<std::string_view> chunks;
};

// Pictures with bands or sides above these are left to libpng (no picture of
// the game comes near them; a damaged header must not ask for gigabytes).
constexpr std::size_t kMaxBandBytes = std::size_t{1} << 26;
constexpr std::uint32_t kMaxSide = 1u << 24;

// The layout the game writes, and nothing else: the header of an 8-bit RGB
// or RGBA picture without interlacing, the band chunk, one IDAT per band,
// the end. Any other chunk (a palette, transparency, gamma) leaves the file
// to libpng, which knows what to make of it.
std::optional<Bands> ReadBands(const std::string& file) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
    if (file.size() < 8 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0)
        return std::nullopt;
    Bands bands;
    bool header = false;
    for (std::size_t at = 8;;) {
        if (file.size() - at < 12)
            return std::nullopt;
        const std::uint32_t length = BigEndian(data + at);
        if (length > file.size() - at - 12)
            return std::nullopt;
        const std::string_view type(file.data() + at + 4, 4);
        const std::uint8_t* body = data + at + 8;
        if (!header) {
            if (type != "IHDR" || length != 13)
                return std::nullopt;
            bands.width = BigEndian(body);
            bands.height = BigEndian(body + 4);
            bands.rgba = body[9] == PNG_COLOR_TYPE_RGB_ALPHA;
            if (bands.width == 0 || bands.height == 0 || bands.width > kMaxSide ||
                bands.height > kMaxSide || body[8] != 8 ||
                (!bands.rgba && body[9] != PNG_COLOR_TYPE_RGB) || body[10] != 0 || body[11] != 0 ||
                body[12] != 0)
                return std::nullopt;
            header = true;
        } else if (type == "zxBD") {
            if (length != 4 || bands.rows != 0)
                return std::nullopt;
            bands.rows = BigEndian(body);
            if (bands.rows == 0)
                return std::nullopt;
        } else if (type == "IDAT") {
            if (bands.rows == 0)
                return std::nullopt;
            bands.chunks.emplace_back(reinterpret_cast<const char*>(body), length);
        } else if (type == "IEND") {
            break;
        } else {
            return std::nullopt;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    const std::size_t stride = static_cast<std::size_t>(bands.width) * (bands.rgba ? 4 : 3) + 1;
    if (bands.rows == 0 ||
        bands.chunks.size() != (std::uint64_t{bands.height} + bands.rows - 1) / bands.rows ||
        stride * std::min(bands.rows, bands.height) > kMaxBandBytes)
        return std::nullopt;
    return bands;
}

std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Byte by byte sums of four bytes at once, with no carry from one to the next.
std::uint32_t AddBytes(std::uint32_t a, std::uint32_t b) {
    return ((a & 0x7f7f7f7fu) + (b & 0x7f7f7f7fu)) ^ ((a ^ b) & 0x80808080u);
}

// Undoes a row's filter in place, for the bytes [from, to) of the row; above
// is the row before, unfiltered at least there (null for the picture's first
// row, which PNG reads as zeros above). A filter that reads the bytes on the
// left undoes the row from its start: from is 0 for those.
bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t from,
              std::size_t to, std::size_t bpp) {
    switch (filter) {
    case PNG_FILTER_VALUE_NONE:
        return true;
    case PNG_FILTER_VALUE_SUB:
        if (bpp == 4) {
            std::uint32_t left;
            std::memcpy(&left, row, 4);
            for (std::size_t i = 4; i < to; i += 4) {
                std::uint32_t v;
                std::memcpy(&v, row + i, 4);
                left = AddBytes(v, left);
                std::memcpy(row + i, &left, 4);
            }
            return true;
        }
        for (std::size_t i = bpp; i < to; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
        return true;
    case PNG_FILTER_VALUE_UP:
        if (above) {
            // Sixteen bytes at a step: most rows of the game's pages add the
            // row above.
            using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
            std::size_t i = from;
            for (; i + 16 <= to; i += 16) {
                Bytes16 v, up;
                std::memcpy(&v, row + i, 16);
                std::memcpy(&up, above + i, 16);
                v += up;
                std::memcpy(row + i, &v, 16);
            }
            for (; i < to; ++i)
                row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        }
        return true;
    case PNG_FILTER_VALUE_AVG:
        for (std::size_t i = 0; i < to; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0, up = above ? above[i] : 0;
            row[i] = static_cast<std::uint8_t>(row[i] + ((left + up) >> 1));
        }
        return true;
    case PNG_FILTER_VALUE_PAETH:
        for (std::size_t i = 0; i < to; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0, up = above ? above[i] : 0;
            const int corner = above && i >= bpp ? above[i - bpp] : 0;
            row[i] = static_cast<std::uint8_t>(row[i] + Paeth(left, up, corner));
        }
        return true;
    default:
        return false;
    }
}

// Inflates band k of the picture into out (exactly size bytes). Each band
// but the last ends on the empty stored block of a full flush, so a final
// empty block (bits 1, 01, then the end code: 0x03 0x00) makes it a whole
// raw deflate stream; the last one ends the stream itself, before the sum.
bool InflateBand(libdeflate_decompressor* inflater, const Bands& bands, std::size_t k,
                 std::uint8_t* out, std::size_t size, std::string& scratch) {
    std::string_view in = bands.chunks[k];
    if (k == 0) {
        if (in.size() < 2)
            return false;
        const auto cmf = static_cast<std::uint8_t>(in[0]), flg = static_cast<std::uint8_t>(in[1]);
        if ((cmf & 0x0f) != 8 || cmf >> 4 > 7 || (cmf << 8 | flg) % 31 != 0 || (flg & 0x20) != 0)
            return false;
        in.remove_prefix(2);
    }
    if (in.size() < 4)
        return false;
    if (k + 1 == bands.chunks.size()) {
        in.remove_suffix(4);
    } else {
        if (in.substr(in.size() - 4) != std::string_view("\0\0\xff\xff", 4))
            return false;
        scratch.assign(in);
        scratch.append("\x03\x00", 2);
        in = scratch;
    }
    std::size_t read = 0, written = 0;
    return libdeflate_deflate_decompress_ex(inflater, in.data(), in.size(), out, size, &read,
                                            &written) == LIBDEFLATE_SUCCESS &&
           read == in.size() && written == size;
}

bool DecodeBands(const std::string& file, const std::vector<SDL_Rect>& rects,
                 const Surfaces& surfaces) {
    const std::optional<Bands> bands = ReadBands(file);
    if (!bands || !InsidePicture(rects, bands->width, bands->height))
        return false;
    const std::size_t bpp = bands->rgba ? 4 : 3;
    const std::size_t stride = bands->width * bpp + 1;
    const std::unique_ptr<std::uint8_t[]> band(
        new std::uint8_t[stride * std::min(bands->rows, bands->height)]);
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>
        inflater(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!inflater)
        return false;
    std::string scratch;
    const int height = static_cast<int>(bands->height);
    const int rows = static_cast<int>(std::min(bands->rows, bands->height));
    for (std::size_t k = 0; k < bands->chunks.size(); ++k) {
        const int top = static_cast<int>(k) * rows, bottom = std::min(height, top + rows);
        // The band's rows down to the last one a rectangle wants, and the
        // columns any of them wants.
        int last = -1, left = static_cast<int>(bands->width), right = 0;
        for (const SDL_Rect& r : rects)
            if (r.y < bottom && r.y + r.h > top) {
                last = std::max(last, std::min(bottom, r.y + r.h) - 1);
                left = std::min(left, r.x);
                right = std::max(right, r.x + r.w);
            }
        if (last < 0)
            continue;
        if (!InflateBand(inflater.get(), *bands, k, band.get(),
                         stride * static_cast<std::size_t>(bottom - top), scratch))
            return false;
        // A row filtered by its left neighbours and the row above needs all
        // of the row above on the left.
        for (int y = top; y <= last && left > 0; ++y) {
            const std::uint8_t filter = band[static_cast<std::size_t>(y - top) * stride];
            if (filter == PNG_FILTER_VALUE_AVG || filter == PNG_FILTER_VALUE_PAETH)
                left = 0;
        }
        const std::size_t from = static_cast<std::size_t>(left) * bpp,
                          to = static_cast<std::size_t>(right) * bpp;
        for (int y = top; y <= last; ++y) {
            std::uint8_t* row = band.get() + static_cast<std::size_t>(y - top) * stride;
            const std::uint8_t* above = y == 0 ? nullptr : row - stride + 1;
            // A band's first row must stand alone: the row above it is in
            // another band, perhaps not inflated.
            if (y == top && y != 0 && row[0] != PNG_FILTER_VALUE_NONE &&
                row[0] != PNG_FILTER_VALUE_SUB)
                return false;
            if (!Unfilter(row[0], row + 1, above, from, to, bpp))
                return false;
            CopyRow(row + 1, y, bands->rgba, rects, surfaces);
        }
    }
    return true;
}

// ---- Any other file, row by row with libpng ----

struct Job {
    const std::string* file;
    std::size_t at = 0;
    const std::vector<SDL_Rect>* rects;
    const Surfaces* surfaces;
    std::vector<png_byte> row;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    Job* job = static_cast<Job*>(png_get_io_ptr(png));
    if (job->file->size() - job->at < count)
        png_error(png, "cut short");
    std::memcpy(out, job->file->data() + job->at, count);
    job->at += count;
}

void Quiet(png_structp, png_const_charp) {}

[[noreturn]] void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Everything libpng may jump out of: only the job (behind a pointer) is
// changed past the jump point.
bool Decode(png_structp png, png_infop info, Job* job) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, job, ReadBytes);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    const bool rgba = colourType == PNG_COLOR_TYPE_RGB_ALPHA;
    if (depth != 8 || (!rgba && colourType != PNG_COLOR_TYPE_RGB) ||
        interlace != PNG_INTERLACE_NONE || png_get_valid(png, info, PNG_INFO_tRNS) ||
        !InsidePicture(*job->rects, width, height))
        return false;
    int bottom = 0;
    for (const SDL_Rect& r : *job->rects)
        bottom = std::max(bottom, r.y + r.h);
    job->row.resize(static_cast<std::size_t>(width) * (rgba ? 4 : 3));
    for (int y = 0; y < bottom; ++y) {
        png_read_row(png, job->row.data(), nullptr);
        CopyRow(job->row.data(), y, rgba, *job->rects, *job->surfaces);
    }
    return true;
}

bool DecodeRows(const std::string& file, const std::vector<SDL_Rect>& rects,
                const Surfaces& surfaces) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Job job;
    job.file = &file;
    job.rects = &rects;
    job.surfaces = &surfaces;
    const bool ok = info && Decode(png, info, &job);
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    return ok;
}

void FreeAll(const Surfaces& surfaces) {
    for (SDL_Surface* s : surfaces)
        SDL_FreeSurface(s);
}

// One RGBA8888 surface per rectangle, or none at all.
Surfaces MakeSurfaces(const std::vector<SDL_Rect>& rects) {
    Surfaces surfaces;
    for (const SDL_Rect& r : rects) {
        SDL_Surface* s = r.w > 0 && r.h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32,
                                                                             SDL_PIXELFORMAT_RGBA32)
                                            : nullptr;
        if (!s) {
            FreeAll(surfaces);
            return {};
        }
        surfaces.push_back(s);
    }
    return surfaces;
}

template <typename... Ways>
Surfaces DecodeSomeWay(const std::string& file, const std::vector<SDL_Rect>& rects, Ways... ways) {
    Surfaces surfaces = MakeSurfaces(rects);
    if (surfaces.size() != rects.size() || rects.empty())
        return {};
    if (!(ways(file, rects, surfaces) || ...)) {
        FreeAll(surfaces);
        return {};
    }
    return surfaces;
}

} // namespace

std::vector<SDL_Surface*> DecodePngRects(const std::string& file,
                                         const std::vector<SDL_Rect>& rects) {
    return DecodeSomeWay(file, rects, DecodeBands, DecodeRows);
}

std::vector<SDL_Surface*> DecodePngBands(const std::string& file,
                                         const std::vector<SDL_Rect>& rects) {
    return DecodeSomeWay(file, rects, DecodeBands);
}

SDL_Surface* DecodeWholePngInBands(const std::string& file) {
    const std::optional<Bands> bands = ReadBands(file);
    if (!bands)
        return nullptr;
    const Surfaces whole = DecodePngBands(
        file, {{0, 0, static_cast<int>(bands->width), static_cast<int>(bands->height)}});
    return whole.empty() ? nullptr : whole[0];
}

} // namespace zx
