/*
 * Finds pictures by name and keeps each one it loads, so that a later request for the same name
 * returns the same texture. A request tries the kept textures first, then the atlas list, which
 * makes the picture a region of its page, and last the picture's own file. Pages come in through
 * the same path under their own names, so pictures on one page share it.
 */
#include "engine/display/TextureCache.h"

#include <sstream>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/display/PngHeader.h"
#include "engine/display/PngRects.h"
#include "engine/platform/FileUtils.h"

namespace zx {
namespace {

constexpr const char* kAtlasList = "atlas.tsv";

} // namespace

// Never deleted, so the kept textures are not released during static destruction at exit.
TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    if (Texture2D* cached = textures_.find(fileName))
        return cached;
    if (fileName.empty()) {
        ZX_LOGE("TextureCache: no picture name given");
        return nullptr;
    }
    // A page that is itself a region of another gives no region here (createRegion returns null),
    // and the picture's own file is tried instead.
    if (const Placement* at = placementOf(fileName)) {
        // Copied: loading the page may read the list again.
        const Placement placement = *at;
        if (Texture2D* page = addImage(placement.page)) {
            Texture2D* picture = Texture2D::createRegion(
                page, placement.x, placement.y, placement.width, placement.height, fileName);
            if (picture) {
                textures_.add(fileName, picture);
                return picture;
            }
        }
        ZX_LOGW("TextureCache: \"%s\" not drawn from its page \"%s\"; trying its own file",
                fileName.c_str(), placement.page.c_str());
    }
    return loadFile(fileName);
}

Texture2D* TextureCache::loadFile(const std::string& fileName) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        ZX_LOGE("TextureCache: picture \"%s\" not found", fileName.c_str());
        return nullptr;
    }
    std::string file;
    const std::optional<PngHeader> header =
        FileUtils::readFile(path, file) == FileUtils::ReadResult::Read
            ? PngHeader::read(reinterpret_cast<const std::uint8_t*>(file.data()), file.size())
            : std::nullopt;
    // The file's bytes are moved away only on this path, which returns; the band decoder below
    // still needs them.
    if (header && Texture2D::decodeOnDemand()) {
        Texture2D* texture = Texture2D::createDeferred(std::move(file), header->width,
                                                       header->height, header->hasAlpha, fileName);
        textures_.add(fileName, texture);
        return texture;
    }
    // The game's own pictures are decoded band by band, several times faster
    // than IMG_Load decodes them.
    if (SDL_Surface* decoded = header ? DecodeWholePngInBands(file) : nullptr) {
        Texture2D* texture = Texture2D::createWithDecodedPng(decoded, fileName, header->hasAlpha);
        textures_.add(fileName, texture);
        return texture;
    }
    // Anything else (another format, a damaged or unreadable file) loads as
    // it always has, and fails as it always has.
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        ZX_LOGE("TextureCache: cannot load \"%s\" (%s): %s", fileName.c_str(), path.c_str(),
                IMG_GetError());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithLoadedSurface(surface, fileName);
    textures_.add(fileName, texture);
    return texture;
}

// The list is read again only when its name resolves to a different path, so an edit at the same
// path goes unnoticed. When it is not found, the old places are dropped. The pointer returned is
// good only until the next reading.
const TextureCache::Placement* TextureCache::placementOf(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(kAtlasList);
    if (path != atlasPath_) {
        atlasPath_ = path;
        placements_.clear();
        if (!path.empty()) {
            std::istringstream in(files->getStringFromFile(kAtlasList));
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                if (line.empty() || line[0] == '#')
                    continue;
                std::istringstream fields(line);
                std::string picture;
                Placement p;
                // Tabs end the two names, so these may contain spaces. "a.png", "page.png", 0, 64,
                // 32, 16 places a.png in columns 0 to 31 and rows 64 to 79 of page.png. Anything
                // after the height is ignored.
                if (!std::getline(fields, picture, '\t') || !std::getline(fields, p.page, '\t') ||
                    !(fields >> p.x >> p.y >> p.width >> p.height) || picture.empty()) {
                    ZX_LOGW("TextureCache: %s line %d is not a picture's place", kAtlasList,
                            number);
                    continue;
                }
                // A picture listed twice takes its last place.
                placements_[picture] = std::move(p);
            }
        }
    }
    auto it = placements_.find(name);
    return it == placements_.end() ? nullptr : &it->second;
}

// A name added here is found before the atlas list or a file is consulted.
void TextureCache::addTexture(Texture2D* texture, const std::string& name) {
    textures_.add(name, texture);
}

Texture2D* TextureCache::textureForKey(const std::string& name) const {
    return textures_.find(name);
}

// Regions keep their page alive, so removing a page's name leaves its pictures working; the next
// new picture placed on it loads the page a second time.
void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.remove(name);
}

void TextureCache::removeTexture(Texture2D* texture) {
    textures_.removeObject(texture);
}

// The places read from the atlas list stay, so later loads need not parse it again.
void TextureCache::removeAllTextures() {
    textures_.clear();
}

} // namespace zx
