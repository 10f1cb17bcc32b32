#pragma once

#include "engine/display/Renderer.h"

namespace zx {

// The renderer of headless runs: it draws nothing, but keeps the design
// mapping of a target of the given pixel size and counts what it was asked to
// draw (quads, and the draw calls a GPU renderer would make for them), so a
// headless frame walks the whole scene as a window frame does.
class HeadlessRenderer final : public Renderer {
public:
    explicit HeadlessRenderer(Size targetPixels = {640, 1068})
        : Renderer(true), target_(targetPixels) {}

    void beginFrame() override;
    void endFrame() override {}
    void drawQuad(Texture2D* texture, const Quad& quad, BlendMode blend) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    Size getTargetPixelSize() const override { return target_; }

    std::size_t getClipDepth() const { return clipDepth_; }
    // On by default; off, a frame only walks the scene (see walksOnly) and
    // counts nothing.
    void setCounting(bool on) { setWalksOnly(!on); }

private:
    Size target_;
    std::size_t clipDepth_ = 0;
};

} // namespace zx
