#include "engine/display/HeadlessRenderer.h"

namespace zx {

void HeadlessRenderer::beginFrame() {
    quads_ = 0;
    clipDepth_ = 0;
}

void HeadlessRenderer::drawQuad(Texture2D*, const Quad&, BlendMode) {
    ++quads_;
}

void HeadlessRenderer::pushClip(const Rect&) {
    ++clipDepth_;
}

void HeadlessRenderer::popClip() {
    if (clipDepth_ > 0)
        --clipDepth_;
}

} // namespace zx
