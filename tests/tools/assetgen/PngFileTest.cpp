/*
 * Checks WriteGamePng against cairo's own PNG writer: the same surface is written by both, and the
 * two files must decode to equal pixels in an equal format. The file from WriteGamePng is then
 * taken apart chunk by chunk and inflated with zlib, to see which row filters it uses. A last
 * check covers a path that cannot be written.
 */
#include "tools/assetgen/PngFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <zlib.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include "tests/engine/platform/TempDir.h"

namespace zx::assetgen {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 00 43 gives 67. Each byte
// passes through unsigned char, since a negative char would spread its sign bits over the others.
std::uint32_t BigEndian(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
           static_cast<unsigned char>(s[at + 3]);
}

// The filter of each row of an 8-bit RGBA or RGB file.
std::set<int> RowFilters(const std::string& file) {
    std::string idat;
    std::uint32_t width = 0, height = 0;
    int channels = 0;
    // Starts after the 8-byte signature. A chunk is length, type, data and checksum, so it takes
    // 12 bytes more than its data, and the loop condition makes sure those 12 can be read.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = BigEndian(file, at);
        const std::string type = file.substr(at + 4, 4);
        if (type == "IHDR") {
            width = BigEndian(file, at + 8);
            height = BigEndian(file, at + 12);
            // Colour type is the tenth data byte of IHDR, 17 bytes from the chunk's start; 6 means
            // RGBA, and anything else is taken as RGB.
            channels = file[at + 17] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // The compressed data may be split over several IDAT chunks but forms one zlib stream,
            // so it is joined before inflating.
            idat += file.substr(at + 8, length);
        }
        at += 12 + length;
    }
    // Each row starts with one filter byte: 67 RGBA pixels take 67 * 4 + 1 = 269 bytes.
    const std::size_t stride = width * channels + 1;
    std::string raw(stride * height, '\0');
    uLongf size = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                         reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
              Z_OK);
    std::set<int> filters;
    for (std::uint32_t y = 0; y < height; ++y)
        filters.insert(raw[y * stride]);
    return filters;
}

// The picture the game decodes is the one cairo would have written, with
// rows the decoder undoes cheaply.
TEST(GamePng, HoldsCairosPixelsWithCheapFiltersOnly) {
    zx::test::TempDir dir;
    for (const cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
        cairo_surface_t* s = cairo_image_surface_create(format, 67, 45);
        cairo_t* cr = cairo_create(s);
        // Gradients and soft edges, where cairo's writer picks Paeth rows.
        cairo_pattern_t* ramp = cairo_pattern_create_radial(30, 20, 2, 30, 20, 40);
        cairo_pattern_add_color_stop_rgba(ramp, 0, 1, 0.2, 0.1, 1);
        cairo_pattern_add_color_stop_rgba(ramp, 1, 0.1, 0.4, 0.9, 0.3);
        cairo_set_source(cr, ramp);
        cairo_arc(cr, 33, 22, 21, 0, 6.3);
        cairo_fill(cr);
        cairo_pattern_destroy(ramp);
        cairo_destroy(cr);
        const std::string ours = dir.path() + "/ours.png", cairos = dir.path() + "/cairo.png";
        ASSERT_EQ(WriteGamePng(s, ours), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_surface_write_to_png(s, cairos.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);

        cairo_surface_t* a = cairo_image_surface_create_from_png(ours.c_str());
        cairo_surface_t* b = cairo_image_surface_create_from_png(cairos.c_str());
        ASSERT_EQ(cairo_surface_status(a), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_format(a), cairo_image_surface_get_format(b));
        const int stride = cairo_image_surface_get_stride(a);
        // Equal strides are needed before both buffers can be compared in one memcmp over the 45
        // rows.
        ASSERT_EQ(stride, cairo_image_surface_get_stride(b));
        EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                              static_cast<std::size_t>(stride) * 45),
                  0);
        cairo_surface_destroy(a);
        cairo_surface_destroy(b);

        // PNG numbers its filters 0 none, 1 sub, 2 up, 3 average and 4 Paeth.
        for (int filter : RowFilters(ReadAll(ours)))
            EXPECT_LE(filter, 2) << "no average or Paeth rows";
    }
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    // A folder that does not exist must come back as an error status.
    EXPECT_NE(WriteGamePng(small, dir.path() + "/no/such/folder/x.png"), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(small);
}

} // namespace
} // namespace zx::assetgen
