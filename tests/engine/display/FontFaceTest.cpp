/*
 * Checks the glyph-cached line drawing of FontFace against SDL_ttf itself. gameLines() gathers
 * sample lines and the game's own texts; the main test measures and draws those the font has
 * glyphs for, once through the face and once through SDL_ttf on the same TTF_Font, and compares
 * sizes and the alpha of every pixel. The other tests count cached glyphs and ask for faces that
 * cannot be opened. Faces come from the shared FontCache, which is reset after each test, and the
 * texts are found through the ZX_SOURCE_DIR environment variable.
 */
#include "engine/display/FontFace.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Json.h"
#include "engine/base/Utf8.h"
#include "engine/base/Value.h"
#include "engine/display/FontCache.h"

namespace zx::test {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kNanum = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

// Every line of every text the game shows, in every language it ships, and
// a few lines chosen for kerning, blanks and marks.
std::vector<std::string> gameLines() {
    std::vector<std::string> lines = {
        "1,234,567",
        "AVATAR",
        "Te Ta Vo Yo LT AV",
        "WAVE 12",
        "900,000,000,000G",
        " ",
        "  x  ",
        "e\xCC\x81t\xC3\xA9", // a combining accent beside a precomposed one
        "a\xFF"
        "b",                         // a broken byte
        "\xEC\xA2\x80\xEB\xB9\x84!", // Hangul
    };
    const char* source = std::getenv("ZX_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    if (!source)
        return lines;
    for (const char* language : {"en", "ko"}) {
        std::ifstream in(std::string(source) + "/assets/texts/" + language + ".json");
        std::stringstream text;
        text << in.rdbuf();
        Dictionary* texts = Json::dictionaryFromString(text.str());
        EXPECT_NE(texts, nullptr) << language;
        if (!texts)
            continue;
        for (const auto& entry : *texts) {
            const auto* s = dynamic_cast<const String*>(entry.value.get());
            if (!s)
                continue;
            // Faces draw one line at a time, so a text of several paragraphs is split at its
            // newlines: "A\n\nB" gives "A" and "B", the empty line being left out.
            std::istringstream paragraphs(s->getString());
            for (std::string line; std::getline(paragraphs, line);)
                if (!line.empty())
                    lines.push_back(line);
        }
    }
    AutoreleasePool::instance().drain();
    return lines;
}

bool providesAll(const FontFace& face, const std::string& line) {
    // decodeUtf8 moves i past the character it reads; the loop has no step of its own. Blanks,
    // control characters and the replacement character count as provided, so they do not keep a
    // line out of the comparison.
    for (std::size_t i = 0; i < line.size();) {
        const char32_t cp = decodeUtf8(line, i);
        if (cp > 0x20 && cp != kReplacementCharacter && !face.providesGlyph(cp))
            return false;
    }
    return true;
}

class FontFaces : public ::testing::Test {
protected:
    // Leaves no face behind, so the glyph counts below start from zero whatever test ran before.
    void TearDown() override { FontCache::getInstance()->reset(); }
};

// The glyph cache is only worth having if it draws what SDL_ttf draws: every
// line of the game at the sizes and outlines labels use, in the three fonts,
// measured and drawn both ways.
TEST_F(FontFaces, LinesAreMeasuredAndDrawnExactlyAsSdlTtfDoes) {
    const std::vector<std::string> lines = gameLines();
    // The built-in lines are only ten, so this fails when the game's texts did not load.
    ASSERT_GT(lines.size(), 150u);
    int compared = 0;
    for (const char* file : {kDejaVu, kDejaVuBold, kNanum})
        for (int pixels : {22, 36, 46})
            for (int outline : {0, 2, 3}) {
                FontFace* face = FontCache::getInstance()->face(file, pixels, outline);
                ASSERT_NE(face, nullptr) << file;
                LineCoverage drawn;
                for (const std::string& line : lines) {
                    if (!providesAll(*face, line))
                        continue;
                    SCOPED_TRACE(std::string(file) + " " + std::to_string(pixels) +
                                 " px, outline " + std::to_string(outline) + ": \"" + line + "\"");
                    int w = 0, h = 0;
                    ASSERT_EQ(TTF_SizeUTF8(face->getFont(), line.c_str(), &w, &h), 0);
                    EXPECT_EQ(face->measureLine(line), w);
                    SDL_Surface* expected =
                        TTF_RenderUTF8_Blended(face->getFont(), line.c_str(), {255, 255, 255, 255});
                    // SDL_ttf gives no surface for a line without width; the face has to refuse
                    // the same lines.
                    ASSERT_EQ(face->drawLine(line, drawn), expected != nullptr);
                    if (!expected)
                        continue;
                    ASSERT_EQ(drawn.width, expected->w);
                    ASSERT_EQ(drawn.height, expected->h);
                    int differing = 0;
                    for (int y = 0; y < expected->h; ++y) {
                        const auto* row = reinterpret_cast<const std::uint32_t*>(
                            static_cast<const std::uint8_t*>(expected->pixels) +
                            y * expected->pitch);
                        for (int x = 0; x < expected->w; ++x)
                            differing += (row[x] >> 24) !=
                                         drawn.alpha[static_cast<std::size_t>(y * drawn.width + x)];
                    }
                    SDL_FreeSurface(expected);
                    EXPECT_EQ(differing, 0);
                    ++compared;
                }
            }
    // Lines a font lacks glyphs for are skipped, so this makes sure enough were left: the 27
    // combinations of font, size and outline need about 75 compared lines each on average.
    EXPECT_GT(compared, 2000);
}

TEST_F(FontFaces, EachGlyphIsDrawnOnceAndTheOutlineKeepsItsOwnCache) {
    FontCache* fonts = FontCache::getInstance();
    FontFace* plain = fonts->face(kDejaVu, 46);
    FontFace* outlined = fonts->face(kDejaVu, 46, 3);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(outlined, nullptr);
    EXPECT_NE(plain, outlined);
    // An outline left out is an outline of 0, so both calls share one face.
    EXPECT_EQ(fonts->face(kDejaVu, 46, 0), plain);
    LineCoverage line;
    for (const char* counter : {"1,234,567", "7,654,321", "1,111,111"}) {
        ASSERT_TRUE(plain->drawLine(counter, line));
        ASSERT_TRUE(outlined->drawLine(counter, line));
    }
    // Eight characters in all ("1234567,"), each kept once per face.
    EXPECT_EQ(plain->getCachedGlyphCount(), 8u);
    EXPECT_EQ(outlined->getCachedGlyphCount(), 8u);
    EXPECT_EQ(TTF_GetFontOutline(outlined->getFont()), 3);
    EXPECT_EQ(TTF_GetFontOutline(plain->getFont()), 0);
}

TEST_F(FontFaces, AFontThatCannotOpenGivesNull) {
    FontCache* fonts = FontCache::getInstance();
    EXPECT_EQ(fonts->face("/nonexistent/font.ttf", 20), nullptr);
    // Asked again, since a first failure must not leave something behind that the second request
    // would return.
    EXPECT_EQ(fonts->face("/nonexistent/font.ttf", 20), nullptr);
    EXPECT_EQ(fonts->face(kDejaVu, 0), nullptr);
    EXPECT_EQ(fonts->face(kDejaVu, 20, -1), nullptr);
}

} // namespace
} // namespace zx::test
