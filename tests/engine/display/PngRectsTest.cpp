/*
 * Checks that parts of a PNG decoded on their own have exactly the pixels that a whole decode with
 * IMG_Load gives. Two ways are compared with it: DecodePngRects, which takes general files, and
 * DecodePngBands, which takes files whose rows are compressed in independent bands and answers
 * with nothing when the layout differs. The tests write noise pictures through SDL, through cairo
 * or chunk by chunk, decode them both ways and compare row by row. The last tests follow the same
 * files through textures and a screenshot. Surfaces handed out by the decoders are freed by the
 * tests.
 */
#include "engine/display/PngRects.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include "engine/display/RenderTexture.h"
#include "engine/display/Sprite.h"
#include "tests/engine/display/DisplayFixture.h"
#include "tools/assetgen/PngFile.h"

namespace zx::test {
namespace {

// Gives the same pixel for the same position on each call, so a picture can be written in one
// place and recomputed in another. Neighbours differ strongly, so a part shifted by one pixel does
// not match. Noise(0, 0) is red 158, green 60, blue 218, alpha 0.
Color4B Noise(int x, int y) {
    const auto v = [&](int k) {
        // The product wraps at 32 bits and its top byte is kept; the unsigned factor makes that
        // wrap well defined.
        return static_cast<std::uint8_t>((x * 31 + y * 17 + k) * 2654435761u >> 24);
    };
    // Each fifth column is fully transparent while its colour bytes keep their noise.
    return {v(1), v(2), v(3), static_cast<std::uint8_t>(x % 5 == 0 ? 0 : v(4))};
}

class PngRects : public DisplayFixture {
protected:
    std::string bytes(const std::string& name) const {
        // Binary mode keeps the bytes as they are where line ends would otherwise be translated.
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The picture as IMG_Load decodes it, in RGBA8888.
    SDL_Surface* whole(const std::string& name) const {
        SDL_Surface* loaded = IMG_Load(path(name).c_str());
        // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which
        // SameAsPart relies on. A file without alpha gets 255 here.
        SDL_Surface* rgba =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        // SDL accepts null here, so a file that does not load simply returns null. Otherwise the
        // converted surface belongs to the caller.
        SDL_FreeSurface(loaded);
        return rgba;
    }
};

// Both surfaces must have four bytes a pixel in the same order, and r must lie inside whole. Rows
// are compared one at a time because the two pitches differ: for the rectangle {10, 5, 20, 7}, row
// 2 of the part is matched with 80 bytes of row 7 of the whole, from byte 40 on.
bool SameAsPart(const SDL_Surface* whole, const SDL_Rect& r, const SDL_Surface* part) {
    if (part->w != r.w || part->h != r.h)
        return false;
    for (int y = 0; y < r.h; ++y)
        if (std::memcmp(static_cast<const std::uint8_t*>(part->pixels) + y * part->pitch,
                        static_cast<const std::uint8_t*>(whole->pixels) + (r.y + y) * whole->pitch +
                            r.x * 4,
                        static_cast<std::size_t>(r.w) * 4) != 0)
            return false;
    return true;
}

TEST_F(PngRects, GiveThePixelsOfTheWholeDecodeInPlace) {
    writePng("rgba.png", 53, 41, Noise);
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 53, 41, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 53; ++x) {
            // Rows are found through the pitch, since 53 pixels of 3 bytes are 159 bytes and SDL
            // may pad a row.
            auto* p = static_cast<std::uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
            const Color4B c = Noise(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    ASSERT_EQ(IMG_SavePNG(rgb, path("rgb.png").c_str()), 0);
    SDL_FreeSurface(rgb);
    // The whole picture, its first and last pixel, its last row, and two rectangles that overlap
    // in rows 8 to 11, so that one decoded row has to serve several parts.
    const std::vector<SDL_Rect> rects = {{0, 0, 53, 41}, {0, 0, 1, 1},    {52, 40, 1, 1},
                                         {10, 5, 20, 7}, {12, 8, 30, 30}, {0, 40, 53, 1}};
    for (const char* name : {"rgba.png", "rgb.png"}) {
        SDL_Surface* reference = whole(name);
        ASSERT_NE(reference, nullptr);
        const std::vector<SDL_Surface*> parts = DecodePngRects(bytes(name), rects);
        ASSERT_EQ(parts.size(), rects.size()) << name;
        // The parts come in the order of the rectangles, one for each.
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(SameAsPart(reference, rects[i], parts[i])) << name << " rect " << i;
            SDL_FreeSurface(parts[i]);
        }
        SDL_FreeSurface(reference);
    }
}

TEST_F(PngRects, LeaveOtherFilesToTheWholeDecode) {
    writePng("good.png", 20, 10, Noise);
    const std::string good = bytes("good.png");
    // A palette picture (8 bits per pixel).
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(indexed, nullptr);
    ASSERT_EQ(IMG_SavePNG(indexed, path("indexed.png").c_str()), 0);
    SDL_FreeSurface(indexed);
    std::string flipped = good;
    // Exclusive or with a value other than zero changes the byte whatever it was.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5a);
    // Cutting 30 bytes takes the 12-byte end chunk and reaches into the one before it. The last
    // rectangle fits in height, 5 + 5 = 10, but ends at column 21 of a picture 20 wide.
    const struct {
        const char* what;
        std::string file;
        SDL_Rect rect;
    } cases[] = {
        {"a palette", bytes("indexed.png"), {0, 0, 4, 4}},
        {"cut short", good.substr(0, good.size() - 30), {0, 0, 20, 10}},
        {"a damaged body", flipped, {0, 0, 20, 10}},
        {"not a picture", "no picture here", {0, 0, 1, 1}},
        {"beyond the picture", good, {15, 5, 6, 5}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(DecodePngRects(c.file, {c.rect}).empty()) << c.what;
}

// A picture as the game's pictures are written: through cairo by assetgen,
// in bands of bandRows rows.
void WriteGamePicture(const std::string& file, int w, int h, bool alpha, int bandRows) {
    cairo_surface_t* s =
        cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
    // Cairo requires a flush before its pixels are touched directly and a dirty mark afterwards.
    cairo_surface_flush(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = Noise(x, y);
            const std::uint32_t a = alpha ? c.a : 255;
            // Cairo's ARGB32 holds colours already multiplied by alpha: 200 at alpha 128 is stored
            // as 100. With alpha 255 the value stays as it is, which suits the format without
            // alpha.
            const auto times = [a](std::uint8_t v) { return v * a / 255; };
            // Cairo keeps a pixel as one 32-bit word in the machine's own byte order, so the word
            // is built by shifts and copied whole.
            std::uint32_t argb = a << 24 | times(c.r) << 16 | times(c.g) << 8 | times(c.b);
            std::memcpy(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) +
                            x * 4,
                        &argb, 4);
        }
    cairo_surface_mark_dirty(s);
    EXPECT_EQ(assetgen::WriteGamePng(s, file, bandRows), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

// A PNG file as its chunks, to rearrange.
struct Chunk {
    std::string type, data;
};

// Skips the 8-byte signature, then reads a big-endian length, a type of 4 bytes, the data and a
// checksum, 12 bytes besides the data. The checksum is dropped, as File computes it anew. A length
// that runs past the end yields shortened data and ends the loop.
std::vector<Chunk> Chunks(const std::string& file) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(file.data() + at);
        const std::size_t length = std::size_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
        chunks.push_back({file.substr(at + 4, 4), file.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

// The reverse of Chunks. Lengths and checksums are computed from the data as it now is, so a
// rearranged file differs in its layout and not by a wrong checksum.
std::string File(const std::vector<Chunk>& chunks) {
    std::string file("\x89PNG\r\n\x1a\n", 8);
    const auto put = [&file](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            file += static_cast<char>(v >> shift & 0xff);
    };
    for (const Chunk& c : chunks) {
        put(static_cast<std::uint32_t>(c.data.size()));
        // The checksum of a PNG chunk covers type and data but not the length.
        const std::string typed = c.type + c.data;
        file += typed;
        put(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                             static_cast<uInt>(typed.size()))));
    }
    return file;
}

// Rectangles on a 53 x 45 picture in bands of 7 rows (the last band has 3).
const std::vector<SDL_Rect> kBandRects = {
    {0, 0, 53, 45}, // all of it
    {0, 0, 1, 1},   // the first pixel
    {52, 44, 1, 1}, // the last pixel, in the short band
    {3, 7, 20, 7},  // exactly the second band
    {10, 6, 30, 2}, // across a band's edge
    {0, 41, 53, 4}, // the end of one band and all of the short one
    {5, 30, 4, 3},  // inside one band, four above it left out
};

TEST_F(PngRects, GameFilesInBandsGiveThePixelsOfTheWholeDecode) {
    // With alpha a pixel takes four bytes in the file and without it three, so columns lie at
    // different offsets in a row.
    for (const bool alpha : {true, false}) {
        const std::string name = alpha ? "rgba.png" : "rgb.png";
        // 45 rows in bands of 7 make six full bands and one of 3 rows.
        WriteGamePicture(path(name), 53, 45, alpha, 7);
        SDL_Surface* reference = whole(name);
        ASSERT_NE(reference, nullptr);
        ASSERT_EQ(reference->w, 53);
        const std::string file = bytes(name);
        const std::vector<SDL_Surface*> parts = DecodePngBands(file, kBandRects);
        ASSERT_EQ(parts.size(), kBandRects.size()) << name;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(SameAsPart(reference, kBandRects[i], parts[i])) << name << " rect " << i;
            SDL_FreeSurface(parts[i]);
            // On its own, only its own columns of its own bands are undone.
            const std::vector<SDL_Surface*> alone = DecodePngBands(file, {kBandRects[i]});
            ASSERT_EQ(alone.size(), 1u);
            EXPECT_TRUE(SameAsPart(reference, kBandRects[i], alone[0])) << name << " alone " << i;
            SDL_FreeSurface(alone[0]);
        }
        SDL_Surface* all = DecodeWholePngInBands(file);
        ASSERT_NE(all, nullptr);
        EXPECT_TRUE(SameAsPart(reference, {0, 0, 53, 45}, all));
        SDL_FreeSurface(all);
        SDL_FreeSurface(reference);
    }
    // A picture of fewer rows than a band is one band.
    WriteGamePicture(path("short.png"), 9, 4, true, 32);
    SDL_Surface* reference = whole("short.png");
    SDL_Surface* all = DecodeWholePngInBands(bytes("short.png"));
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(SameAsPart(reference, {0, 0, 9, 4}, all));
    SDL_FreeSurface(all);
    SDL_FreeSurface(reference);
}

// A file that is not laid out exactly so is decoded the other way, to what
// IMG_Load makes of it: the same pixels, or nothing when it does not decode.
TEST_F(PngRects, FilesNotQuiteInBandsAreLeftToLibpng) {
    WriteGamePicture(path("game.png"), 53, 45, true, 7);
    const std::vector<Chunk> game = Chunks(bytes("game.png"));
    ASSERT_EQ(game.size(), 10u); // header, bands, 7 IDATs, end
    ASSERT_EQ(game[1].type, "zxBD");
    // Index 0 is the header, 1 the band chunk, 2 to 8 the bands and 9 the end. Each case changes
    // its own copy.
    std::vector<Chunk> noBands = game, merged = game, otherHeight = game, cut = game, gamma = game;
    noBands.erase(noBands.begin() + 1);
    // PNG joins the data of consecutive IDAT chunks, so the compressed stream is unchanged and
    // only its division into chunks differs.
    merged[3].data += merged[4].data;
    merged.erase(merged.begin() + 4);
    // The height is stored big-endian in four bytes, so this turns 7 into 8.
    otherHeight[1].data[3] = 8;
    // Shortens the second band, which holds rows 7 to 13.
    cut[3].data.resize(cut[3].data.size() - 4);
    // The explicit length is needed because the text begins with zero bytes, which would otherwise
    // end it at once.
    gamma.insert(gamma.begin() + 1, {"gAMA", std::string("\0\0\xb1\x8f", 4)});
    const struct {
        const char* what;
        std::vector<Chunk> chunks;
    } cases[] = {
        {"no band chunk", noBands},
        {"two bands in one IDAT", merged},
        {"another band height", otherHeight},
        {"a band cut short", cut},
        {"a chunk the bands do not know", gamma},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = File(c.chunks);
        EXPECT_TRUE(DecodePngBands(file, kBandRects).empty());
        EXPECT_EQ(DecodeWholePngInBands(file), nullptr);
        {
            // The inner scope closes the stream, so the file is complete on disk before IMG_Load
            // opens it.
            std::ofstream out(path("altered.png"), std::ios::binary);
            out << file;
        }
        SDL_Surface* reference = whole("altered.png");
        const std::vector<SDL_Surface*> parts = DecodePngRects(file, kBandRects);
        // When IMG_Load gives up on the file, the rectangles must give up as well instead of
        // returning part of a picture.
        if (!reference) {
            EXPECT_TRUE(parts.empty());
            continue;
        }
        ASSERT_EQ(parts.size(), kBandRects.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(SameAsPart(reference, kBandRects[i], parts[i])) << "rect " << i;
            SDL_FreeSurface(parts[i]);
        }
        SDL_FreeSurface(reference);
    }
    // Bands no rectangle needs are not even inflated: the cut band does not
    // stop the rectangle below it.
    const std::vector<SDL_Surface*> below = DecodePngBands(File(cut), {{5, 30, 4, 3}});
    ASSERT_EQ(below.size(), 1u);
    SDL_FreeSurface(below[0]);
}

// A file in bands of 7 rows made here from its filtered rows as they are:
// any bytes are rows of some picture, and the filter of each row is the one
// filterOf gives.
std::string BandsOfRows(int w, int h, const std::function<int(int)>& filterOf) {
    std::string file("\x89PNG\r\n\x1a\n", 8);
    std::vector<Chunk> chunks;
    // The 13 header bytes start with width and height, big-endian in four bytes each. Only the
    // lowest byte of each is set, so w and h must stay below 256. Then come 8 bits a channel and
    // colour type 6, which is RGBA; the zeros left over mean no interlacing.
    std::string header(13, '\0');
    header[3] = static_cast<char>(w);
    header[7] = static_cast<char>(h);
    header[8] = 8;
    header[9] = 6;
    chunks.push_back({"IHDR", header});
    chunks.push_back({"zxBD", std::string("\0\0\0\x07", 4)});
    z_stream z{};
    // One compressed stream runs through the bands, as PNG expects of its IDAT data together.
    EXPECT_EQ(deflateInit(&z, 6), Z_OK);
    std::string band;
    for (int y = 0; y < h; ++y) {
        // A row is its filter byte followed by four bytes a pixel, 213 bytes for a width of 53.
        std::string row(static_cast<std::size_t>(w) * 4 + 1, '\0');
        row[0] = static_cast<char>(filterOf(y));
        for (std::size_t i = 1; i < row.size(); ++i)
            row[i] = static_cast<char>(Noise(static_cast<int>(i), y).g);
        // For 45 rows a band ends after rows 6, 13, 20, 27, 34 and 41, and the last after row 44.
        const bool end = y + 1 == h, bandEnd = end || (y + 1) % 7 == 0;
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = static_cast<uInt>(row.size());
        // zlib may hold back several rows and release them at a flush. A band of 7 rows is 1491
        // bytes before compression at width 53, so the buffer has ample room.
        Bytef out[1 << 16];
        z.next_out = out;
        z.avail_out = sizeof out;
        // A full flush ends on a byte boundary and forgets earlier data, so the next band can be
        // inflated without the ones before it. The last row finishes the stream instead.
        EXPECT_NE(deflate(&z, end       ? Z_FINISH
                              : bandEnd ? Z_FULL_FLUSH
                                        : Z_NO_FLUSH),
                  Z_STREAM_ERROR);
        // What zlib left unused of the buffer is subtracted, giving the number of bytes just
        // written; it may be 0 for a row inside a band.
        band.append(reinterpret_cast<const char*>(out), sizeof out - z.avail_out);
        if (bandEnd) {
            chunks.push_back({"IDAT", band});
            band.clear();
        }
    }
    deflateEnd(&z);
    chunks.push_back({"IEND", ""});
    return File(chunks);
}

// Every filter PNG has, undone as IMG_Load undoes it; rows that cannot be
// undone band by band leave the file to libpng.
TEST_F(PngRects, BandsUndoEveryFilterAsIMGLoadDoes) {
    const auto bandStart = [](int y) { return y % 7 == 0; };
    // inBands tells whether DecodePngBands has to accept the file. Up and Paeth refer to the row
    // above, which for the first row of a band lies in the band before, so such a file cannot be
    // undone band by band. PNG numbers its filters 0 to 4, which makes 5 invalid.
    const struct {
        const char* what;
        std::function<int(int)> filterOf;
        bool inBands;
    } cases[] = {
        // Up rows before Paeth and average ones too, whose left side is then
        // needed although no rectangle shows it.
        {"every filter",
         [&](int y) {
             constexpr int kinds[] = {2, 4, 2, 3, 1, 0};
             // The first row of a band gets none (0) or sub (1), neither of which looks at the row
             // above: row 7 gets 1, row 14 gets 0. The other rows go through the table, so row 8
             // gets up and row 9 average.
             return bandStart(y) ? y % 2 : kinds[y % 6];
         },
         true},
        {"a band starting with up", [&](int y) { return y == 14        ? 2
                                                        : bandStart(y) ? 1
                                                                       : 4; },
         false},
        {"a band starting with Paeth", [&](int y) { return y == 35        ? 4
                                                           : bandStart(y) ? 0
                                                                          : 3; },
         false},
        {"a filter PNG does not have", [&](int y) { return y == 20 ? 5 : 1; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = BandsOfRows(53, 45, c.filterOf);
        {
            std::ofstream out(path("rows.png"), std::ios::binary);
            out << file;
        }
        SDL_Surface* reference = whole("rows.png");
        const std::vector<SDL_Surface*> bands = DecodePngBands(file, kBandRects);
        EXPECT_EQ(bands.size(), c.inBands ? kBandRects.size() : 0u);
        const std::vector<SDL_Surface*> parts = DecodePngRects(file, kBandRects);
        // Holds for a file that IMG_Load refuses too: no reference means no parts, and the loop
        // below does nothing.
        ASSERT_EQ(parts.size(), reference ? kBandRects.size() : 0u);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(SameAsPart(reference, kBandRects[i], parts[i])) << "rect " << i;
            // A refused file has no bands to compare, but its parts are still checked against the
            // reference.
            if (i >= bands.size())
                continue;
            EXPECT_TRUE(SameAsPart(reference, kBandRects[i], bands[i])) << "rect " << i;
            const std::vector<SDL_Surface*> alone = DecodePngBands(file, {kBandRects[i]});
            ASSERT_EQ(alone.size(), 1u);
            EXPECT_TRUE(SameAsPart(reference, kBandRects[i], alone[0])) << "alone " << i;
            SDL_FreeSurface(alone[0]);
        }
        for (SDL_Surface* s : bands)
            SDL_FreeSurface(s);
        for (SDL_Surface* s : parts)
            SDL_FreeSurface(s);
        SDL_FreeSurface(reference);
    }
}

// A window loads the game's pictures band by band: the textures are those
// the same files loaded with IMG_Load make (pixels, alpha, the 16-bit format
// only for pictures with alpha), and so are the headless game's, decoded when
// first needed.
TEST_F(PngRects, GamePicturesLoadAsTexturesAsIMGLoadMakesThem) {
    WriteGamePicture(path("rgba.png"), 53, 45, true, 7);
    WriteGamePicture(path("rgb.png"), 53, 45, false, 7);
    // Set before the reference is made, so that both sides are converted to the same format.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    for (const char* name : {"rgba.png", "rgb.png"}) {
        SCOPED_TRACE(name);
        RefPtr<Texture2D> reference(
            Texture2D::createWithLoadedSurface(IMG_Load(path(name).c_str()), name));
        for (const bool onDemand : {false, true}) {
            Texture2D::setDecodeOnDemand(onDemand);
            // Without this addImage could hand back the texture of the round before instead of
            // loading the file in the other mode.
            TextureCache::getInstance()->removeAllTextures();
            Texture2D* texture = TextureCache::getInstance()->addImage(name);
            // The setting is shared by the textures, so it is put back before an assertion can
            // leave the test.
            Texture2D::setDecodeOnDemand(false);
            ASSERT_NE(texture, nullptr);
            // Has to come before the pixels are read, since reading them needs the picture
            // decoded.
            EXPECT_NE(texture->isDecoded(), onDemand);
            EXPECT_EQ(texture->hasAlpha(), reference->hasAlpha());
            EXPECT_EQ(texture->getPixelFormat(), reference->getPixelFormat());
            for (int y = 0; y < 45; ++y)
                for (int x = 0; x < 53; ++x)
                    ASSERT_EQ(texture->pixelAt(x, y), reference->pixelAt(x, y)) << x << "," << y;
        }
    }
}

// A headless picture of the screen decodes only the parts of a page that it
// shows: the page stays undecoded, and the picture is the one a decoded page
// gives.
TEST_F(PngRects, AHeadlessScreenshotLeavesItsPagesUndecoded) {
    FileUtils::getInstance()->setSearchPaths({"hd"});
    writePng("hd/atlas/page.png", 96, 64, Noise);
    // c.png lies on the same page, but no sprite below uses it.
    writeText("hd/atlas.tsv", "a.png\tatlas/page.png\t0\t0\t30\t20\n"
                              "b.png\tatlas/page.png\t40\t30\t50\t30\n"
                              "c.png\tatlas/page.png\t10\t40\t20\t20\n");
    // Draws the same scene in either mode and reports through decodedAfter whether the page was
    // decoded by the time the picture was finished. The caller owns the surface returned.
    const auto shoot = [this](bool deferred, bool& decodedAfter) {
        Texture2D::setDecodeOnDemand(deferred);
        // Sprites and cached textures go before new ones are created, so the page is loaded afresh
        // under the mode just set.
        scene()->removeAllChildren();
        TextureCache::getInstance()->removeAllTextures();
        // One sprite upright, one at an odd angle and one on its side, each at double size, so the
        // parts are also sampled through rotation and scaling.
        const struct {
            const char* name;
            Point at;
            float rotation;
        } sprites[] = {{"a.png", {40, 50}, 0}, {"b.png", {120, 80}, 25}, {"a.png", {200, 60}, 90}};
        Texture2D* page = nullptr;
        for (const auto& s : sprites) {
            Sprite* sprite = Sprite::create(s.name);
            EXPECT_NE(sprite, nullptr);
            sprite->setPosition(s.at);
            sprite->setRotation(s.rotation);
            sprite->setScale(2);
            scene()->addChild(sprite);
            // The names lead to parts of one page, so it does not matter which sprite it is taken
            // from.
            page = sprite->getTexture()->getPage();
        }
        RenderTexture* rt = RenderTexture::create(320, 534);
        rt->renderScene();
        SDL_Surface* shot = rt->newSurface();
        // Asked after the drawing, which is what could have decoded the page.
        decodedAfter = page->isDecoded();
        Texture2D::setDecodeOnDemand(false);
        return shot;
    };
    // Each starts as the opposite of what is expected, so a value that was not set fails the test.
    bool decodedWhole = false, decodedByParts = true;
    SDL_Surface* fromWholePage = shoot(false, decodedWhole);
    SDL_Surface* fromParts = shoot(true, decodedByParts);
    ASSERT_NE(fromWholePage, nullptr);
    ASSERT_NE(fromParts, nullptr);
    EXPECT_TRUE(decodedWhole);
    EXPECT_FALSE(decodedByParts);
    // Equal pitches let the two pictures be compared below as single blocks of memory.
    ASSERT_EQ(fromParts->pitch, fromWholePage->pitch);
    EXPECT_EQ(std::memcmp(fromParts->pixels, fromWholePage->pixels,
                          static_cast<std::size_t>(fromParts->pitch) * fromParts->h),
              0);
    SDL_FreeSurface(fromWholePage);
    SDL_FreeSurface(fromParts);
}

} // namespace
} // namespace zx::test
