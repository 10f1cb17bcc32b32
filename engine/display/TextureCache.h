#pragma once

#include <map>
#include <string>

#include "engine/base/NamedCache.h"
#include "engine/display/Texture2D.h"

namespace zx {

// The pictures loaded so far, by the name they were asked for. Pictures are
// PNG (or anything SDL2_image reads) found through FileUtils' search folders.
// A missing or damaged picture gives null and a log line, and is tried again
// the next time it is asked for.
//
// Pictures that are drawn together are packed at build time on atlas pages
// (see tools/assetgen): the resource "atlas.tsv" lists each packed picture,
// one per line, "name<TAB>page<TAB>x<TAB>y<TAB>width<TAB>height" (the page a
// picture file looked up like any other, the rectangle in its pixels). Such a
// picture is a region of its page (Texture2D::createRegion) with the
// picture's own name and size; a page is loaded once for all its pictures and
// goes when none of them is used. Names the list does not have, and pictures
// whose page cannot load, are loaded from their own files.
class TextureCache final {
public:
    static TextureCache* getInstance();

    // The cached texture, or the picture loaded now; null when it cannot load.
    Texture2D* addImage(const std::string& fileName);
    // Keeps a texture made elsewhere under a name (replaces one of that name).
    void addTexture(Texture2D* texture, const std::string& name);
    Texture2D* textureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    void removeTexture(Texture2D* texture);
    // Drops the textures that nobody but the cache holds (see NamedCache for
    // when), and with them the pages none of their pictures use.
    void removeUnusedTextures() { textures_.removeUnused(); }
    void removeAllTextures();
    std::size_t count() const { return textures_.size(); }

private:
    TextureCache() = default;

    struct Placement {
        std::string page;
        int x, y, width, height;
    };
    // The atlas list of the resources as they are set now (read again when
    // another list is found).
    const Placement* placementOf(const std::string& name);
    Texture2D* loadFile(const std::string& fileName);

    NamedCache<Texture2D> textures_{kTextureCachePurge};
    std::string atlasPath_;
    std::map<std::string, Placement, std::less<>> placements_;
};

} // namespace zx
