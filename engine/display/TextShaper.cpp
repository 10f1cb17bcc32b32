#include "engine/display/TextShaper.h"

#include <map>

#include <hb-ft.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace zx {
namespace {

// FreeType's 26.6 fixed point to whole pixels, as SDL_ttf rounds.
int ceilPixels(FT_Long v) {
    return static_cast<int>(((v + 63) & -64) / 64);
}

FT_Library library() {
    // Kept for the process's life: faces may be opened at any time.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            ZX_LOGE("TextShaper: FreeType does not start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// The character map SDL_ttf picks: full Unicode first, then the BMP ones.
void selectCharmap(FT_Face face) {
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if (map->platform_id == 3 && map->encoding_id == 10) {
            FT_Set_Charmap(face, map);
            return;
        }
    }
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if ((map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
            (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0) {
            FT_Set_Charmap(face, map);
            return;
        }
    }
}

// The bytes of a font file, read once for all the sizes open at a time: a
// face of its own for each size mapped the whole file again, and every
// mapping counted its pages in the resident memory once more.
std::shared_ptr<const std::string> fontBytes(const std::string& file) {
    static std::map<std::string, std::weak_ptr<const std::string>> files;
    if (std::shared_ptr<const std::string> open = files[file].lock())
        return open;
    auto bytes = std::make_shared<std::string>();
    if (FileUtils::readFile(file, *bytes) != FileUtils::ReadResult::Read || bytes->empty())
        return nullptr;
    std::shared_ptr<const std::string> kept = std::move(bytes);
    files[file] = kept;
    return kept;
}

} // namespace

std::unique_ptr<TextShaper> TextShaper::open(const std::string& file, int pixelSize) {
    FT_Library lib = library();
    if (!lib || pixelSize <= 0)
        return nullptr;
    std::shared_ptr<const std::string> bytes = fontBytes(file);
    FT_Face face = nullptr;
    if (!bytes ||
        FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes->data()),
                           static_cast<FT_Long>(bytes->size()), 0, &face) != 0 ||
        !face) {
        ZX_LOGE("TextShaper: cannot open %s", file.c_str());
        return nullptr;
    }
    selectCharmap(face);
    if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, pixelSize * 64, 0, 0) != 0) {
        // Bitmap fonts are left to SDL_ttf alone.
        FT_Done_Face(face);
        return nullptr;
    }
    hb_font_t* font = hb_ft_font_create(face, nullptr);
    hb_buffer_t* buffer = hb_buffer_create();
    if (!font || !hb_buffer_allocation_successful(buffer)) {
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
        FT_Done_Face(face);
        return nullptr;
    }
    // HarfBuzz measures unhinted by default; SDL_ttf draws hinted glyphs and
    // tells its shaper so, and so do we.
    hb_ft_font_set_load_flags(font, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
    hb_ft_font_changed(font);
    return std::unique_ptr<TextShaper>(new TextShaper(std::move(bytes), face, font, buffer));
}

TextShaper::TextShaper(std::shared_ptr<const std::string> bytes, FT_Face face, hb_font_t* font,
                       hb_buffer_t* buffer)
    : bytes_(std::move(bytes)), face_(face), font_(font), buffer_(buffer) {
    const FT_Fixed scale = face->size->metrics.y_scale;
    ascent_ = ceilPixels(FT_MulFix(face->ascender, scale));
    height_ = ceilPixels(FT_MulFix(face->ascender - face->descender, scale));
}

TextShaper::~TextShaper() {
    hb_buffer_destroy(buffer_);
    hb_font_destroy(font_);
    FT_Done_Face(face_);
}

unsigned TextShaper::shape(std::string_view text) {
    hb_buffer_clear_contents(buffer_);
    // In SDL_ttf's order: direction and script first, the rest guessed from
    // an empty buffer (which leaves only the language to the locale).
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, HB_SCRIPT_UNKNOWN);
    hb_buffer_guess_segment_properties(buffer_);
    hb_buffer_add_utf8(buffer_, text.data(), static_cast<int>(text.size()), 0,
                       static_cast<int>(text.size()));
    const hb_feature_t kerning{HB_TAG('k', 'e', 'r', 'n'), 1, HB_FEATURE_GLOBAL_START,
                               HB_FEATURE_GLOBAL_END};
    hb_shape(font_, buffer_, &kerning, 1);
    unsigned count = 0;
    infos_ = hb_buffer_get_glyph_infos(buffer_, &count);
    positions_ = hb_buffer_get_glyph_positions(buffer_, &count);
    return count;
}

unsigned TextShaper::glyphIndex(char32_t cp) const {
    return FT_Get_Char_Index(face_, cp);
}

} // namespace zx
