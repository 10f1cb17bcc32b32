#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/display/Texture2D.h"

namespace zx {

// The pages labels draw their text on. A label's picture is a region of a
// shared page (Texture2D::createRegion) of the label's own size, so that the
// labels of a screen draw in one batch like the pictures of an atlas page
// (each label on a texture of its own would take a draw call each). When a
// label lets its picture go, its rectangle is free for another; pages are
// made as labels need them and dropped when no label uses them.
class LabelPages final {
public:
    static constexpr int kPageSize = 1024;
    // Larger pictures keep a texture of their own.
    static constexpr int kLargestWidth = kPageSize / 2;
    static constexpr int kLargestHeight = kPageSize / 4;

    static LabelPages* getInstance();

    // A transparent width x height region of a page, named; null when the
    // picture is larger than a label's share of a page or no page can be
    // made.
    Texture2D* allocate(int width, int height, const std::string& name);
    std::size_t getPageCount() const { return pages_.size(); }
    // Drops the pages (tests); pictures still in use keep theirs alive.
    void reset() { pages_.clear(); }

private:
    LabelPages() = default;

    std::vector<RefPtr<Texture2D>> pages_;
};

} // namespace zx
