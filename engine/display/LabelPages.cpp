#include "engine/display/LabelPages.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace zx {
namespace {

// Each picture has a border of one pixel of its own around it on the page,
// where its edge pixels are repeated (Texture2D::repeatEdges): drawn with
// linear filtering it shows what a texture of its own shows at its edges, and
// never its neighbour's pixels.
constexpr int kBorder = 1;
constexpr int kGutter = 2 * kBorder;
// Rows of a page are made in heights of whole steps, so that labels of
// similar heights share them.
constexpr int kRowStep = 8;

// Space on a page in rows ("shelves"): each row has a height and the spans
// along it that are free.
class Shelves final : public Texture2D::Space {
public:
    Shelves(int width, int height) : width_(width), height_(height) {}

    // The top left corner of a free rectangle for a width x height picture
    // and its border, taken.
    bool take(int width, int height, int& x, int& y) {
        const int need = width + kGutter;
        const int rowHeight = (height + kGutter + kRowStep - 1) / kRowStep * kRowStep;
        for (Shelf& shelf : shelves_) {
            if (shelf.height != rowHeight)
                continue;
            for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
                if (span->second - span->first < need)
                    continue;
                x = span->first;
                y = shelf.y;
                span->first += need;
                if (span->first == span->second)
                    shelf.free.erase(span);
                ++used_;
                return true;
            }
        }
        if (nextY_ + rowHeight > height_ || need > width_)
            return false;
        shelves_.push_back({nextY_, rowHeight, {{need, width_}}});
        x = 0;
        y = nextY_;
        nextY_ += rowHeight;
        ++used_;
        return true;
    }

    int getBorder() const override { return kBorder; }

    // x and y are a region's, inside its border.
    void release(int x, int y, int width, int) override {
        x -= kBorder;
        y -= kBorder;
        auto shelf = std::find_if(shelves_.begin(), shelves_.end(),
                                  [y](const Shelf& s) { return s.y == y; });
        if (shelf == shelves_.end())
            return;
        if (--used_ == 0) {
            // An empty page starts over.
            shelves_.clear();
            nextY_ = 0;
            return;
        }
        // The span goes back in order, joined to its free neighbours.
        auto& free = shelf->free;
        std::pair<int, int> span{x, x + width + kGutter};
        auto after = std::lower_bound(free.begin(), free.end(), span);
        if (after != free.end() && after->first == span.second) {
            span.second = after->second;
            after = free.erase(after);
        }
        if (after != free.begin() && std::prev(after)->second == span.first) {
            std::prev(after)->second = span.second;
            return;
        }
        free.insert(after, span);
    }

    bool empty() const { return used_ == 0; }

private:
    struct Shelf {
        int y;
        int height;
        std::vector<std::pair<int, int>> free; // [from, to), in order
    };
    int width_, height_;
    int nextY_ = 0;
    int used_ = 0;
    std::vector<Shelf> shelves_;
};

Shelves& shelvesOf(Texture2D* page) {
    return static_cast<Shelves&>(*page->getSpace());
}

} // namespace

LabelPages* LabelPages::getInstance() {
    static LabelPages* pages = new LabelPages();
    return pages;
}

Texture2D* LabelPages::allocate(int width, int height, const std::string& name) {
    if (width <= 0 || height <= 0 || width > kLargestWidth || height > kLargestHeight)
        return nullptr;
    // Pages no label uses any more go, but one is kept for the next labels.
    bool keptOne = false;
    std::erase_if(pages_, [&keptOne](const RefPtr<Texture2D>& page) {
        if (page->referenceCount() != 1 || !shelvesOf(page).empty())
            return false;
        return std::exchange(keptOne, true);
    });
    int x = 0, y = 0;
    for (const RefPtr<Texture2D>& page : pages_)
        if (shelvesOf(page).take(width, height, x, y))
            return Texture2D::createRegion(page, x + kBorder, y + kBorder, width, height, name);
    Texture2D* page = Texture2D::createBlank(kPageSize, kPageSize, "label page");
    if (!page)
        return nullptr;
    auto shelves = std::make_unique<Shelves>(kPageSize, kPageSize);
    shelves->take(width, height, x, y);
    page->setSpace(std::move(shelves));
    pages_.emplace_back(page);
    return Texture2D::createRegion(page, x + kBorder, y + kBorder, width, height, name);
}

} // namespace zx
