#include "desktop/bot/Screen.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sight.h"

namespace zx::bot {
namespace {

// What kind of thing a node is to the player. That depends on its class
// alone, so each class is asked once: a dynamic_cast for every kind of every
// node at every look was most of the cost of reading the screen.
struct Kind {
    bool item = false;       // a menu item: a button
    bool itemSprite = false; // a button drawn with pictures
    bool label = false;
    bool sprite = false;
    bool scroll = false;
    bool menu = false;
};

Kind kindOf(const Node& node) {
    static std::unordered_map<const std::type_info*, Kind> known;
    // Siblings are mostly of one class (a field of sprites, a row of labels).
    static const std::type_info* lastType = nullptr;
    static Kind lastKind;
    const std::type_info* type = &typeid(node);
    if (type == lastType)
        return lastKind;
    lastType = type;
    if (const auto found = known.find(type); found != known.end())
        return lastKind = found->second;
    Kind kind;
    kind.item = dynamic_cast<const MenuItem*>(&node) != nullptr;
    kind.itemSprite = dynamic_cast<const MenuItemSprite*>(&node) != nullptr;
    kind.label = dynamic_cast<const Label*>(&node) != nullptr;
    kind.sprite = dynamic_cast<const Sprite*>(&node) != nullptr;
    kind.scroll = dynamic_cast<const ScrollView*>(&node) != nullptr;
    kind.menu = dynamic_cast<const Menu*>(&node) != nullptr;
    known.emplace(type, kind);
    return lastKind = kind;
}

const std::string& shownPicture(const Node& node) {
    return node.getFrameName().empty() ? node.getPictureName() : node.getFrameName();
}

bool takesTouches(const MenuItem& item) {
    if (!item.isEnabled())
        return false;
    if (const Node* parent = item.getParent(); parent && kindOf(*parent).menu)
        return static_cast<const Menu*>(parent)->isEnabled();
    return true;
}

// The node as a scroll view that clips what it holds, or null.
const ScrollView* clippingView(const Node& node, const Kind& kind) {
    if (!kind.scroll)
        return nullptr;
    const auto* view = static_cast<const ScrollView*>(&node);
    return view->isClippingToBounds() ? view : nullptr;
}

} // namespace

// One walk of the tree in the order Node::visit draws it (a node's children
// with z < 0, the node, its other children), which carries down what every
// node inherits from its ancestors: being shown, the nearest scroll view and
// the clipping views. Each entry gets the same values the engine's sight
// functions give for its node alone, which walk its ancestors every time.
class Screen::Reader {
public:
    explicit Reader(Screen& screen) : screen_(screen) {}

    void read(const Node& root) {
        screen_.count_ = 0;
        screen_.clips_.clear();
        // What stands above root hides and clips what it holds, but is not
        // on this screen: no entry is its parent or scroll view.
        bool visible = true;
        if (const Node* parent = root.getParent()) {
            visible = isVisibleThroughAncestors(parent);
            for (const Node* p = parent; p; p = p->getParent())
                if (const ScrollView* view = clippingView(*p, kindOf(*p)))
                    screen_.clips_.insert(screen_.clips_.begin(), view->getViewRect());
        }
        walk(root, -1, visible, -1);
    }

private:
    // A child the walk goes into: one its parent still holds.
    static bool heldBy(const Node& child, const Node& parent) {
        return child.getParent() == &parent;
    }

    static std::size_t sizeOf(const Node& node) {
        std::size_t size = 1;
        for (const RefPtr<Node>& child : node.getChildren())
            if (heldBy(*child, node))
                size += sizeOf(*child);
        return size;
    }

    void walk(const Node& node, int parent, bool parentVisible, int scroll) {
        const std::vector<RefPtr<Node>>& children = node.getChildren();
        // The node's own place comes after its children drawn under it.
        std::size_t under = 0;
        std::size_t self = screen_.count_;
        for (; under < children.size() && children[under]->getZOrder() < 0; ++under)
            if (heldBy(*children[under], node))
                self += sizeOf(*children[under]);
        while (screen_.nodes_.size() <= self)
            screen_.nodes_.emplace_back();
        const Kind kind = kindOf(node);
        const bool visible = parentVisible && node.isVisible();
        fill(screen_.nodes_[self], node, kind, parent, scroll, visible);
        screen_.nodes_[self].first = static_cast<int>(screen_.count_);

        const ScrollView* clip = clippingView(node, kind);
        if (clip)
            screen_.clips_.push_back(clip->getViewRect());
        const int index = static_cast<int>(self);
        const int inner = kind.scroll ? index : scroll;
        for (std::size_t i = 0; i < under; ++i)
            if (heldBy(*children[i], node))
                walk(*children[i], index, visible, inner);
        screen_.count_ = self + 1;
        for (std::size_t i = under; i < children.size(); ++i)
            if (heldBy(*children[i], node))
                walk(*children[i], index, visible, inner);
        if (clip)
            screen_.clips_.pop_back();
        screen_.nodes_[self].last = static_cast<int>(screen_.count_) - 1;
    }

    void fill(Seen& seen, const Node& node, const Kind& kind, int parent, int scroll,
              bool visible) {
        seen.node = &node;
        seen.parent = parent;
        seen.scroll = scroll;
        seen.madeFrom = node.getPictureName();
        seen.picture = shownPicture(node);
        seen.button = kind.item;
        seen.enabled = false;
        if (kind.item) {
            const auto& item = static_cast<const MenuItem&>(node);
            seen.enabled = takesTouches(item);
            if (kind.itemSprite)
                if (const Node* normal =
                        static_cast<const MenuItemSprite&>(item).getNormalImage()) {
                    seen.picture = shownPicture(*normal);
                    seen.madeFrom = normal->getPictureName();
                }
        }
        if (kind.label)
            seen.text = static_cast<const Label&>(node).getString();
        else
            seen.text.clear();
        seen.visible = visible;
        seen.opacity = node.getDisplayedOpacity();
        seen.size = node.getContentSize();
        seen.fullBox = worldBoxOf(&node);
        // As visibleBoxOf: the screen first, then the views from the nearest out.
        Rect box = onScreenPartOf(seen.fullBox);
        for (auto view = screen_.clips_.rbegin(); view != screen_.clips_.rend(); ++view)
            box = overlapOf(box, *view);
        seen.box = box;
        seen.draws =
            kind.sprite && drawsPixels(static_cast<const Sprite&>(node), seen.opacity, visible);
    }

    Screen& screen_;
};

Screen Screen::read() {
    Screen screen;
    screen.update();
    return screen;
}

Screen Screen::read(Node* root) {
    Screen screen;
    screen.update(root);
    return screen;
}

void Screen::update() {
    update(Director::getInstance()->getRunningScene());
}

void Screen::update(Node* root) {
    count_ = 0;
    if (root)
        Reader(*this).read(*root);
}

const Seen* Screen::parentOf(const Seen& entry) const {
    return entry.parent >= 0 ? &nodes_[static_cast<std::size_t>(entry.parent)] : nullptr;
}

const Seen* Screen::present(std::string_view picture) const {
    for (const Seen& seen : all())
        if (seen.visible && seen.shows(picture))
            return &seen;
    return nullptr;
}

std::vector<const Seen*> Screen::allPresent(std::string_view picture) const {
    std::vector<const Seen*> out;
    for (const Seen& seen : all())
        if (seen.visible && seen.shows(picture))
            out.push_back(&seen);
    return out;
}

std::vector<const Seen*> Screen::allPresentPrefix(std::string_view prefix) const {
    std::vector<const Seen*> out;
    for (const Seen& seen : all())
        if (seen.visible && seen.showsPrefix(prefix))
            out.push_back(&seen);
    return out;
}

std::vector<const Seen*> Screen::buttons(std::string_view pictureOrCaption) const {
    std::vector<const Seen*> out;
    for (const Seen& seen : all()) {
        if (!seen.button || !seen.visible)
            continue;
        if (seen.shows(pictureOrCaption) || captionUnder(seen, pictureOrCaption))
            out.push_back(&seen);
    }
    return out;
}

const Seen* Screen::button(std::string_view pictureOrCaption) const {
    const std::vector<const Seen*> found = buttons(pictureOrCaption);
    return found.empty() ? nullptr : found.front();
}

bool Screen::isUnder(const Seen& entry, const Seen& ancestor) const {
    const int at = indexOf(entry);
    return &entry != &ancestor && ancestor.first <= at && at <= ancestor.last;
}

std::span<const Seen> Screen::subtreeOf(const Seen& entry) const {
    return all().subspan(static_cast<std::size_t>(entry.first),
                         static_cast<std::size_t>(entry.last - entry.first + 1));
}

std::vector<const Seen*> Screen::under(const Seen& entry) const {
    std::vector<const Seen*> out;
    for (const Seen& seen : subtreeOf(entry))
        if (&seen != &entry)
            out.push_back(&seen);
    return out;
}

const Seen* Screen::presentUnder(const Seen& entry, std::string_view picture) const {
    for (const Seen& seen : subtreeOf(entry))
        if (&seen != &entry && seen.visible && seen.shows(picture))
            return &seen;
    return nullptr;
}

const Seen* Screen::buttonUnder(const Seen& entry, std::string_view picture) const {
    for (const Seen& seen : subtreeOf(entry))
        if (&seen != &entry && seen.button && seen.visible && seen.shows(picture))
            return &seen;
    return nullptr;
}

const Seen* Screen::labelUnder(const Seen& entry) const {
    for (const Seen& seen : subtreeOf(entry))
        if (&seen != &entry && seen.visible && !seen.text.empty())
            return &seen;
    return nullptr;
}

bool Screen::captionUnder(const Seen& entry, std::string_view caption) const {
    for (const Seen& seen : subtreeOf(entry))
        if (&seen != &entry && !seen.text.empty() && seen.text == caption)
            return true;
    return false;
}

const Seen* Screen::ancestorShowing(const Seen& entry, std::string_view picture) const {
    for (const Seen* p = parentOf(entry); p; p = parentOf(*p))
        if (p->shows(picture))
            return p;
    return nullptr;
}

const Seen* Screen::coverOf(const Seen& entry) const {
    // What hides a button from the player hides all of it (a page, a window,
    // the darkened screen under a popup); a mark, a hint or a number drawn
    // over part of it does not keep a finger off it.
    const Rect& seen = entry.box;
    const float slack = 1;
    auto hidesAll = [&](const Rect& r) {
        return r.getMinX() <= seen.getMinX() + slack && r.getMinY() <= seen.getMinY() + slack &&
               r.getMaxX() >= seen.getMaxX() - slack && r.getMaxY() >= seen.getMaxY() - slack;
    };
    // A button set on a picture (an angel, a row of a window) is tapped
    // through the rest of that picture's drawing: it is one thing to the
    // player.
    const Seen* holder = parentOf(entry);
    while (holder && !holder->draws)
        holder = parentOf(*holder);
    const Seen* cover = nullptr;
    for (const Seen& later : all().subspan(static_cast<std::size_t>(indexOf(entry)) + 1)) {
        if (later.draws && hidesAll(later.box) && !isUnder(later, entry) &&
            !isUnder(entry, later) && !(holder && isUnder(later, *holder)))
            cover = &later;
    }
    return cover;
}

bool Screen::canTap(const Seen& entry) const {
    return entry.seen() && entry.button && entry.enabled && !coverOf(entry);
}

} // namespace zx::bot
