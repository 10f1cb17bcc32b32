/*
 * Turns a font family into a file and a file into an opened font. fileForFamily and fallbackFiles
 * read the table on first use; face then opens the file at a size and outline width, starting
 * SDL_ttf if needed, and pairs it with a shaper shared between outline widths. Results of each
 * stage are kept in maps until reset, which also ends the life of every reference and pointer
 * handed out.
 */
#include "engine/display/FontCache.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include <SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/display/TextShaper.h"
#include "engine/platform/FileUtils.h"

namespace zx {
namespace {

constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kHangulFontFile = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

// Starts SDL_ttf only if it is not running yet; after a failure the next call tries again.
bool ensureTtf() {
    if (TTF_WasInit() > 0)
        return true;
    if (TTF_Init() != 0) {
        ZX_LOGE("FontCache: SDL_ttf does not start: %s", TTF_GetError());
        return false;
    }
    return true;
}

// Compares from the end backwards, lowering only the name's letters, so "A.TTF" matches. The name
// must be longer than the extension: ".ttf" alone does not count.
bool looksLikeFontFile(const std::string& name) {
    auto endsWith = [&](const char* ext) {
        const std::string e(ext);
        return name.size() > e.size() &&
               std::equal(e.rbegin(), e.rend(), name.rbegin(),
                          [](char a, char b) { return a == std::tolower(b); });
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc");
}

} // namespace

FontCache* FontCache::getInstance() {
    static FontCache* cache = new FontCache();
    return cache;
}

FontCache::FontCache() = default;
FontCache::~FontCache() = default;

void FontCache::reset() {
    // Faces hold plain pointers to the shapers, so they have to go first.
    faces_.clear();
    shapers_.clear();
    table_.clear();
    fallbacks_.clear();
    resolved_.clear();
    tableLoaded_ = false;
}

void FontCache::loadTable() {
    // Set before reading, so that a missing or empty table is not read again on every look-up.
    tableLoaded_ = true;
    FileUtils* files = FileUtils::getInstance();
    const std::string text = files->getStringFromFile("fonts.tsv");
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const auto tab = line.find('\t');
        // Refuses a line with no tab, with nothing before it or with nothing after it.
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) {
            ZX_LOGW("FontCache: fonts.tsv line %d is not family<TAB>path", number);
            continue;
        }
        std::string family = line.substr(0, tab);
        std::string path = line.substr(tab + 1);
        // A relative path that FileUtils cannot find stays as written.
        if (path[0] != '/') {
            const std::string full = files->fullPathForFilename(path);
            if (!full.empty())
                path = full;
        }
        table_.emplace_back(std::move(family), std::move(path));
    }
    if (table_.empty())
        ZX_LOGW("FontCache: no font table; every family is drawn with %s", kDefaultFontFile);
    // Table order is the order of trial, with each file listed once even if several families share
    // it; the two system fonts come last.
    for (const auto& [family, path] : table_)
        if (std::find(fallbacks_.begin(), fallbacks_.end(), path) == fallbacks_.end())
            fallbacks_.push_back(path);
    for (const char* f : {kDefaultFontFile, kHangulFontFile})
        if (std::find(fallbacks_.begin(), fallbacks_.end(), f) == fallbacks_.end())
            fallbacks_.emplace_back(f);
}

const std::string& FontCache::fileForFamily(const std::string& family) {
    if (!tableLoaded_)
        loadTable();
    if (auto it = resolved_.find(family); it != resolved_.end())
        return it->second;
    // The map's nodes do not move, so the returned reference stays good while other families are
    // added. Storing the result also keeps the warning below to one per family.
    std::string& file = resolved_[family];
    for (const auto& [name, path] : table_)
        if (name == family)
            return file = path;
    // A font file that is not found leaves the name empty and falls through to the first row of
    // the table.
    if (looksLikeFontFile(family)) {
        file = FileUtils::getInstance()->fullPathForFilename(family);
        if (!file.empty())
            return file;
    }
    file = table_.empty() ? kDefaultFontFile : table_.front().second;
    ZX_LOGW("FontCache: unknown font \"%s\", using %s", family.c_str(), file.c_str());
    return file;
}

const std::vector<std::string>& FontCache::fallbackFiles() {
    if (!tableLoaded_)
        loadTable();
    return fallbacks_;
}

FontFace* FontCache::face(const std::string& file, int pixelSize, int outline) {
    // These refusals leave no entry behind, so the same request can succeed later, once SDL_ttf
    // starts.
    if (file.empty() || pixelSize <= 0 || outline < 0 || !ensureTtf())
        return nullptr;
    // A look-up by reference (no copy of the name); clang's library refuses a
    // string_view against the stored string here.
    if (auto it = faces_.find(std::forward_as_tuple(file, pixelSize, outline)); it != faces_.end())
        return it->second.get();
    // A failure is remembered as a null entry, so it is logged once.
    std::unique_ptr<FontFace>& entry = faces_[std::make_tuple(file, pixelSize, outline)];
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        ZX_LOGE("FontCache: cannot open %s at %d px: %s", file.c_str(), pixelSize, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontOutline(f, outline);
    // Keyed without the outline: one file at 24 px with outlines 0 and 2 makes two faces but one
    // shaper. When the shaper is null the face is still made, and FontFace then measures and draws
    // through SDL_ttf alone.
    std::unique_ptr<TextShaper>& shaper = shapers_[std::make_pair(file, pixelSize)];
    if (!shaper)
        shaper = TextShaper::open(file, pixelSize);
    entry.reset(new FontFace(f, outline, shaper.get()));
    return entry.get();
}

} // namespace zx
