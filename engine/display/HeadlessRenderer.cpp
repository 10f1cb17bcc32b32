/*
 * Follows a frame by its counts alone: quads go to the tally, and a clip change breaks the batch
 * unless no clip is open to pop.
 */
#include "engine/display/HeadlessRenderer.h"

namespace zx {

void HeadlessRenderer::beginFrame() {
    resetCounts();
    clipDepth_ = 0;
}

void HeadlessRenderer::drawQuad(Texture2D* texture, const Quad&, BlendMode blend) {
    countQuad(texture, blend);
}

void HeadlessRenderer::pushClip(const Rect&) {
    breakBatch();
    ++clipDepth_;
}

void HeadlessRenderer::popClip() {
    if (clipDepth_ > 0) {
        breakBatch();
        --clipDepth_;
    }
}

} // namespace zx
