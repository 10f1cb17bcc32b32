#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/display/Texture2D.h"

namespace zx {

// The pictures loaded so far, by the name they were asked for. Pictures are
// PNG (or anything SDL2_image reads) found through FileUtils' search folders.
// A missing or damaged picture gives null and a log line, and is tried again
// the next time it is asked for.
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
    // Drops the textures that nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t count() const { return textures_.size(); }

private:
    TextureCache() = default;

    std::map<std::string, RefPtr<Texture2D>> textures_;
};

} // namespace zx
