// The built pictures are written in bands, and the engine's band decoding
// gives exactly the pixels IMG_Load gives for each of them.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "engine/display/PngRects.h"
#include "tests/assets/AssetChecks.h"

namespace zx::assettest {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Decodes each .png below the resources directory twice, once through IMG_Load from its path and
// once through DecodeWholePngInBands from its bytes, and stops at the first picture or row that
// differs.
TEST(PictureBands, EveryBuiltPictureDecodesInBandsAsIMGLoadDecodesIt) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(resourcesDir())) {
        if (entry.path().extension() != ".png")
            continue;
        SCOPED_TRACE(entry.path().string());
        ++pictures;
        const std::optional<std::string> file = readFile(entry.path());
        ASSERT_TRUE(file.has_value());
        SDL_Surface* loaded = IMG_Load(entry.path().c_str());
        ASSERT_NE(loaded, nullptr);
        // IMG_Load may return another pixel format, such as a palette; converting to RGBA32 gives
        // four bytes per pixel in a fixed order, which the byte comparison relies on. The
        // conversion makes a new surface, so the loaded one can be freed straight after.
        const Surface reference(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0),
                                SDL_FreeSurface);
        SDL_FreeSurface(loaded);
        const Surface bands(DecodeWholePngInBands(*file), SDL_FreeSurface);
        ASSERT_NE(bands, nullptr) << "not in bands";
        ASSERT_EQ(bands->w, reference->w);
        ASSERT_EQ(bands->h, reference->h);
        // Rows are compared one by one because the two surfaces may pad their rows differently;
        // only the w * 4 bytes of pixels count, not the padding.
        for (int y = 0; y < bands->h; ++y)
            ASSERT_EQ(
                std::memcmp(static_cast<const std::uint8_t*>(bands->pixels) + y * bands->pitch,
                            static_cast<const std::uint8_t*>(reference->pixels) +
                                y * reference->pitch,
                            static_cast<std::size_t>(bands->w) * 4),
                0)
                << "row " << y;
    }
    EXPECT_GT(pictures, 100);
}

} // namespace
} // namespace zx::assettest
