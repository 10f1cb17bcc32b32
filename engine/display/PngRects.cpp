#include "engine/display/PngRects.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>

#include <png.h>

namespace zx {
namespace {

struct Job {
    const std::string* file;
    std::size_t at = 0;
    const std::vector<SDL_Rect>* rects;
    std::vector<SDL_Surface*>* surfaces;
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
    // The pages come from files whose every chunk CRC was checked as they
    // were loaded (PngHeader); zlib's own sum over the pixels adds nothing
    // but its time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    const bool rgba = colourType == PNG_COLOR_TYPE_RGB_ALPHA;
    if (depth != 8 || (!rgba && colourType != PNG_COLOR_TYPE_RGB) ||
        interlace != PNG_INTERLACE_NONE || png_get_valid(png, info, PNG_INFO_tRNS))
        return false;
    int bottom = 0;
    for (const SDL_Rect& r : *job->rects) {
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 ||
            static_cast<png_uint_32>(r.x + r.w) > width ||
            static_cast<png_uint_32>(r.y + r.h) > height)
            return false;
        bottom = std::max(bottom, r.y + r.h);
    }
    const int channels = rgba ? 4 : 3;
    job->row.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(channels));
    for (int y = 0; y < bottom; ++y) {
        png_read_row(png, job->row.data(), nullptr);
        for (std::size_t i = 0; i < job->rects->size(); ++i) {
            const SDL_Rect& r = (*job->rects)[i];
            if (y < r.y || y >= r.y + r.h)
                continue;
            SDL_Surface* s = (*job->surfaces)[i];
            auto* out = static_cast<std::uint8_t*>(s->pixels) + (y - r.y) * s->pitch;
            const png_byte* in = job->row.data() + static_cast<std::size_t>(r.x) * channels;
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
    return true;
}

} // namespace

std::vector<SDL_Surface*> DecodePngRects(const std::string& file,
                                         const std::vector<SDL_Rect>& rects) {
    std::vector<SDL_Surface*> surfaces;
    for (const SDL_Rect& r : rects) {
        SDL_Surface* s = r.w > 0 && r.h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32,
                                                                             SDL_PIXELFORMAT_RGBA32)
                                            : nullptr;
        if (!s) {
            for (SDL_Surface* made : surfaces)
                SDL_FreeSurface(made);
            return {};
        }
        surfaces.push_back(s);
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Job job;
    job.file = &file;
    job.rects = &rects;
    job.surfaces = &surfaces;
    const bool ok = info && Decode(png, info, &job);
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    if (!ok) {
        for (SDL_Surface* s : surfaces)
            SDL_FreeSurface(s);
        return {};
    }
    return surfaces;
}

} // namespace zx
