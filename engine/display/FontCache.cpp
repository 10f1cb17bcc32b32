#include "engine/display/FontCache.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include <SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace zx {
namespace {

constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kHangulFontFile = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

bool ensureTtf() {
    if (TTF_WasInit() > 0)
        return true;
    if (TTF_Init() != 0) {
        ZX_LOGE("FontCache: SDL_ttf does not start: %s", TTF_GetError());
        return false;
    }
    return true;
}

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

void FontCache::reset() {
    for (auto& [key, f] : fonts_)
        if (f)
            TTF_CloseFont(f);
    fonts_.clear();
    table_.clear();
    fallbacks_.clear();
    warned_.clear();
    tableLoaded_ = false;
}

void FontCache::loadTable() {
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
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) {
            ZX_LOGW("FontCache: fonts.tsv line %d is not family<TAB>path", number);
            continue;
        }
        std::string family = line.substr(0, tab);
        std::string path = line.substr(tab + 1);
        if (path[0] != '/') {
            const std::string full = files->fullPathForFilename(path);
            if (!full.empty())
                path = full;
        }
        table_.emplace_back(std::move(family), std::move(path));
    }
    if (table_.empty())
        ZX_LOGW("FontCache: no font table; every family is drawn with %s", kDefaultFontFile);
    for (const auto& [family, path] : table_)
        if (std::find(fallbacks_.begin(), fallbacks_.end(), path) == fallbacks_.end())
            fallbacks_.push_back(path);
    for (const char* f : {kDefaultFontFile, kHangulFontFile})
        if (std::find(fallbacks_.begin(), fallbacks_.end(), f) == fallbacks_.end())
            fallbacks_.emplace_back(f);
}

std::string FontCache::fileForFamily(const std::string& family) {
    if (!tableLoaded_)
        loadTable();
    for (const auto& [name, path] : table_)
        if (name == family)
            return path;
    if (looksLikeFontFile(family)) {
        const std::string full = FileUtils::getInstance()->fullPathForFilename(family);
        if (!full.empty())
            return full;
    }
    const std::string fallback = table_.empty() ? kDefaultFontFile : table_.front().second;
    if (warned_.insert(family).second)
        ZX_LOGW("FontCache: unknown font \"%s\", using %s", family.c_str(), fallback.c_str());
    return fallback;
}

const std::vector<std::string>& FontCache::fallbackFiles() {
    if (!tableLoaded_)
        loadTable();
    return fallbacks_;
}

TTF_Font* FontCache::font(const std::string& file, int pixelSize) {
    if (file.empty() || pixelSize <= 0 || !ensureTtf())
        return nullptr;
    const auto key = std::make_pair(file, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end())
        return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        // Logged once: the failure is remembered as a null entry.
        ZX_LOGE("FontCache: cannot open %s at %d px: %s", file.c_str(), pixelSize, TTF_GetError());
    }
    fonts_[key] = f;
    return f;
}

} // namespace zx
