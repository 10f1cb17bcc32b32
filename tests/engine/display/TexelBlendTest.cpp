#include "engine/display/TexelBlend.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

namespace zx::test {
namespace {

using RowBlend = void (*)(const std::uint8_t*, const std::ptrdiff_t*, std::uint32_t*, int,
                          SDL_Color);
using PixelBlend = void (*)(const std::uint8_t*, std::uint32_t&, SDL_Color);

// Odd, so that the last pixel is left over from the pairs.
constexpr int kRow = 257;

// Blends texels of every alpha in `alphas` and every channel value over
// target pixels of every channel value, in every pairing of the two (the
// row's texels are turned by `step` each pass), with the row blend and
// pixel by pixel; the first pixel where they differ, or empty.
std::string FirstDifference(RowBlend row, PixelBlend pixel, SDL_Color m, int step) {
    std::array<std::uint8_t, 256 * 4> texels{};
    std::vector<std::ptrdiff_t> offsets(kRow);
    std::vector<std::uint32_t> fast(kRow), slow(kRow);
    for (int sa = 0; sa < 256; ++sa) {
        // Each channel runs through all values, each in another order, so
        // that channels swapped or mixed up show.
        for (int v = 0; v < 256; ++v) {
            std::uint8_t* t = &texels[static_cast<std::size_t>(v) * 4];
            t[0] = static_cast<std::uint8_t>(v);
            t[1] = static_cast<std::uint8_t>(255 - v);
            t[2] = static_cast<std::uint8_t>(v * 7 + 3);
            t[3] = static_cast<std::uint8_t>(sa);
        }
        for (int turn = 0; turn < 256; turn += step) {
            for (int i = 0; i < kRow; ++i) {
                offsets[static_cast<std::size_t>(i)] = ((i + turn) & 255) * 4;
                const std::uint32_t w = static_cast<std::uint32_t>(i) & 255;
                fast[static_cast<std::size_t>(i)] = ((w * 11 + 1) & 255) << 24 | w << 16 |
                                                    ((w * 3) & 255) << 8 | ((w * 5 + 9) & 255);
            }
            slow = fast;
            row(texels.data(), offsets.data(), fast.data(), kRow, m);
            for (int i = 0; i < kRow; ++i)
                pixel(texels.data() + offsets[static_cast<std::size_t>(i)],
                      slow[static_cast<std::size_t>(i)], m);
            for (int i = 0; i < kRow; ++i)
                if (fast[static_cast<std::size_t>(i)] != slow[static_cast<std::size_t>(i)]) {
                    char text[96];
                    SDL_snprintf(text, sizeof text, "alpha %d, pixel %d: %08x, one by one %08x", sa,
                                 i, fast[static_cast<std::size_t>(i)],
                                 slow[static_cast<std::size_t>(i)]);
                    return text;
                }
        }
    }
    return {};
}

// The row blend works every pixel out the long way, where the pixel blend
// takes shortcuts for texels of alpha 0 and 255: both must give the same
// bytes for every texel over every target pixel.
TEST(TexelBlend, RowsMatchPixelByPixelForEveryValue) {
    constexpr SDL_Color kWhite{255, 255, 255, 255};
    EXPECT_EQ(FirstDifference(BlendTexelRow<false, false, false>, BlendTexel<false, false, false>,
                              kWhite, 1),
              "")
        << "blend";
    EXPECT_EQ(FirstDifference(BlendTexelRow<true, false, false>, BlendTexel<true, false, false>,
                              kWhite, 1),
              "")
        << "add";
}

struct Modulated {
    const char* name;
    RowBlend row;
    PixelBlend pixel;
    SDL_Color colour;
};

TEST(TexelBlend, ModulatedRowsMatchPixelByPixel) {
    const Modulated cases[] = {
        {"faded",
         BlendTexelRow<false, false, true>,
         BlendTexel<false, false, true>,
         {255, 255, 255, 120}},
        {"tinted",
         BlendTexelRow<false, true, false>,
         BlendTexel<false, true, false>,
         {200, 90, 1, 255}},
        {"tinted and faded",
         BlendTexelRow<false, true, true>,
         BlendTexel<false, true, true>,
         {30, 254, 140, 77}},
        {"faded to nothing",
         BlendTexelRow<false, false, true>,
         BlendTexel<false, false, true>,
         {255, 255, 255, 1}},
        {"added, faded",
         BlendTexelRow<true, false, true>,
         BlendTexel<true, false, true>,
         {255, 255, 255, 200}},
        {"added, tinted",
         BlendTexelRow<true, true, false>,
         BlendTexel<true, true, false>,
         {0, 128, 250, 255}},
        {"added, tinted and faded",
         BlendTexelRow<true, true, true>,
         BlendTexel<true, true, true>,
         {99, 255, 17, 254}},
    };
    for (const Modulated& c : cases)
        EXPECT_EQ(FirstDifference(c.row, c.pixel, c.colour, 17), "") << c.name;
}

} // namespace
} // namespace zx::test
