#pragma once

namespace zx {

class ScrollView;

// Told when a scroll view's content moves (every offset change, dragged,
// decelerating or animated) or zooms.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

} // namespace zx
