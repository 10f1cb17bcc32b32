#include "tools/assetgen/PngFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

namespace zx::assetgen {
namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct Source {
    const std::string* bytes;
    std::size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    Source* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->bytes->size() - source->at < count)
        png_error(png, "cut short");
    std::memcpy(out, source->bytes->data() + source->at, count);
    source->at += count;
}

struct Picture {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    std::vector<png_byte> pixels;
    std::size_t rowBytes = 0;
};

// cairo's file back to its rows, exactly as written (no transformation).
bool Decode(png_structp png, png_infop info, Source* source, Picture* out) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, ReadBytes);
    png_read_info(png, info);
    int interlace = 0;
    png_get_IHDR(png, info, &out->width, &out->height, &out->depth, &out->colourType, &interlace,
                 nullptr, nullptr);
    if (interlace != PNG_INTERLACE_NONE || png_get_valid(png, info, PNG_INFO_PLTE) ||
        png_get_valid(png, info, PNG_INFO_tRNS))
        return false;
    out->rowBytes = png_get_rowbytes(png, info);
    out->pixels.resize(out->rowBytes * out->height);
    std::vector<png_bytep> rows(out->height);
    for (png_uint_32 y = 0; y < out->height; ++y)
        rows[y] = out->pixels.data() + y * out->rowBytes;
    png_read_image(png, rows.data());
    return true;
}

bool Encode(png_structp png, png_infop info, std::FILE* file, const Picture* in) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, in->width, in->height, in->depth, in->colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < in->height; ++y)
        png_write_row(png, in->pixels.data() + y * in->rowBytes);
    png_write_end(png, info);
    return true;
}

} // namespace

cairo_status_t WriteGamePng(cairo_surface_t* surface, const std::string& path) {
    std::string bytes;
    const cairo_status_t drawn = cairo_surface_write_to_png_stream(surface, Append, &bytes);
    if (drawn != CAIRO_STATUS_SUCCESS)
        return drawn;
    Picture picture;
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        Source source{&bytes};
        const bool ok = info && Decode(png, info, &source, &picture);
        png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
        if (!ok)
            return CAIRO_STATUS_PNG_ERROR;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return CAIRO_STATUS_WRITE_ERROR;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = info && Encode(png, info, file, &picture);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    const bool closed = std::fclose(file) == 0;
    return ok && closed ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

} // namespace zx::assetgen
