/*
 * Turns a cairo surface into a PNG whose compressed rows can be inflated band by band.
 * WriteGamePng drives it: cairo's own PNG goes into a string, Decode unpacks that string through
 * libpng into a Picture, and Encode filters and deflates the rows again into a second string. The
 * output path is opened only after all of that has worked, so an earlier failure leaves any file
 * already there as it was. The helpers keep no state between calls; everything passes through
 * arguments.
 */
#include "tools/assetgen/PngFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>
#include <zlib.h>

namespace zx::assetgen {
namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A reading position in a string it does not own; the string must outlive the libpng read that
// uses it.
struct Source {
    const std::string* bytes;
    std::size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    Source* source = static_cast<Source*>(png_get_io_ptr(png));
    // at never passes the size, so the subtraction cannot wrap. png_error does not return: it
    // jumps back to the setjmp in Decode, so the copy below never runs past the end.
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
    // Every libpng error raised below arrives here a second time with a non-zero value and becomes
    // a plain false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, ReadBytes);
    png_read_info(png, info);
    int interlace = 0;
    png_get_IHDR(png, info, &out->width, &out->height, &out->depth, &out->colourType, &interlace,
                 nullptr, nullptr);
    // Encode writes no PLTE or tRNS chunk and marks the file as not interlaced, so a picture that
    // needs any of these is refused instead of losing its meaning.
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

void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(v >> shift & 0xff);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.append(type, 4);
    out += data;
    // The checksum runs over the type and the data but not the length, which is why it is chained
    // over two calls.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    Put32(out, static_cast<std::uint32_t>(crc));
}

// Hands bytes to the compressor and keeps all it gives back; flush says what
// ends the bytes (nothing, a band, the picture).
bool Compress(z_stream& z, const png_byte* in, std::size_t count, int flush, std::string& out) {
    z.next_in = const_cast<png_bytep>(in);
    z.avail_in = static_cast<uInt>(count);
    int result = Z_OK;
    // A full buffer may mean that more output is waiting, so deflate is called again until it
    // leaves room; when finishing, it also has to report the end of the stream.
    do {
        Bytef buffer[1 << 16];
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        result = deflate(&z, flush);
        if (result == Z_STREAM_ERROR)
            return false;
        out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    return z.avail_in == 0;
}

// How much a filtered row costs the compressor, as libpng guesses it: the
// bytes as signed values, summed by size.
unsigned long RowCost(const std::vector<png_byte>& row) {
    // Index 0 is the filter byte and is left out. Bytes 3, 255 and 128 cost 3 + 1 + 128 = 132.
    unsigned long sum = 0;
    for (std::size_t i = 1; i < row.size(); ++i)
        sum += row[i] < 128 ? row[i] : 256 - row[i];
    return sum;
}

// The file in memory: the header, the band chunk, one IDAT per band, the end.
bool Encode(const Picture& in, int bandRows, std::string& file) {
    const int channels = in.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : in.colourType == PNG_COLOR_TYPE_RGB     ? 3
                         : in.colourType == PNG_COLOR_TYPE_GA      ? 2
                                                                   : 1;
    // The distance in bytes to the same channel of the pixel on the left: 4 for 8-bit RGBA, and at
    // least 1 when a pixel is smaller than a byte.
    const std::size_t bpp =
        std::max<std::size_t>(1, static_cast<std::size_t>(channels * in.depth) / 8);
    file.assign("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    Put32(header, in.width);
    Put32(header, in.height);
    header += static_cast<char>(in.depth);
    header += static_cast<char>(in.colourType);
    header.append(3, '\0'); // deflate, adaptive filters, no interlacing
    PutChunk(file, "IHDR", header);
    std::string bands;
    Put32(bands, static_cast<std::uint32_t>(bandRows));
    PutChunk(file, "zxBD", bands);

    z_stream z{};
    // One stream runs through all bands, since PNG joins its IDAT chunks into a single zlib
    // stream.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK)
        return false;
    // Each candidate row starts with its filter byte.
    std::vector<png_byte> none(in.rowBytes + 1), sub(none.size()), up(none.size());
    none[0] = PNG_FILTER_VALUE_NONE;
    sub[0] = PNG_FILTER_VALUE_SUB;
    up[0] = PNG_FILTER_VALUE_UP;
    bool ok = true;
    std::string band;
    for (png_uint_32 y = 0; ok && y < in.height; ++y) {
        const png_byte* row = in.pixels.data() + y * in.rowBytes;
        const bool firstOfBand = y % static_cast<png_uint_32>(bandRows) == 0;
        // The first row of a band has no usable row above; pointing at itself keeps row 0 from
        // forming an address before the pixels.
        const png_byte* above = firstOfBand ? row : row - in.rowBytes;
        for (std::size_t i = 0; i < in.rowBytes; ++i) {
            none[i + 1] = row[i];
            sub[i + 1] = static_cast<png_byte>(row[i] - (i >= bpp ? row[i - bpp] : 0));
            if (!firstOfBand)
                up[i + 1] = static_cast<png_byte>(row[i] - above[i]);
        }
        const std::vector<png_byte>* best = &none;
        unsigned long cost = RowCost(none);
        for (const std::vector<png_byte>* other : {&sub, &up}) {
            if (other == &up && firstOfBand)
                continue;
            const unsigned long c = RowCost(*other);
            // A tie keeps the earlier candidate, so "none" wins over "sub" and "sub" over "up".
            if (c < cost) {
                cost = c;
                best = other;
            }
        }
        const bool lastOfBand =
            (y + 1) % static_cast<png_uint_32>(bandRows) == 0 || y + 1 == in.height;
        // With 70 rows and bands of 32, rows 31 and 63 end in a full flush and row 69 finishes the
        // stream, which gives three IDAT chunks.
        const int flush = y + 1 == in.height ? Z_FINISH : lastOfBand ? Z_FULL_FLUSH : Z_NO_FLUSH;
        ok = Compress(z, best->data(), best->size(), flush, band);
        if (ok && lastOfBand) {
            PutChunk(file, "IDAT", band);
            band.clear();
        }
    }
    deflateEnd(&z);
    PutChunk(file, "IEND", {});
    return ok;
}

} // namespace

cairo_status_t WriteGamePng(cairo_surface_t* surface, const std::string& path, int bandRows) {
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
    std::string file;
    // Encode takes remainders by bandRows, so zero must be turned away before it is called.
    if (bandRows <= 0 || !Encode(picture, bandRows, file))
        return CAIRO_STATUS_PNG_ERROR;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return CAIRO_STATUS_WRITE_ERROR;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Closing flushes what stdio still holds, so a write can fail as late as here. It is a
    // statement of its own so that the file is closed after a short write too.
    const bool closed = std::fclose(out) == 0;
    return written && closed ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

} // namespace zx::assetgen
