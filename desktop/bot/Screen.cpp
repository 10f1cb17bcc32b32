#include "desktop/bot/Screen.h"

#include <unordered_map>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawingOrder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sight.h"

namespace zx::bot {
namespace {

std::string shownPicture(const Node* node) {
    return node->getFrameName().empty() ? node->getPictureName() : node->getFrameName();
}

bool takesTouches(const MenuItem* item) {
    if (!item->isEnabled())
        return false;
    if (const auto* menu = dynamic_cast<const Menu*>(item->getParent()))
        return menu->isEnabled();
    return true;
}

} // namespace

Screen Screen::read() {
    return read(Director::getInstance()->getRunningScene());
}

Screen Screen::read(Node* root) {
    Screen screen;
    if (!root)
        return screen;
    std::unordered_map<const Node*, int> index;
    forEachInDrawingOrder(root, [&](Node* node) {
        index.emplace(node, static_cast<int>(screen.nodes_.size()));
        Seen& seen = screen.nodes_.emplace_back();
        seen.node = node;
        seen.madeFrom = node->getPictureName();
        seen.picture = shownPicture(node);
        if (const auto* item = dynamic_cast<const MenuItem*>(node)) {
            seen.button = true;
            seen.enabled = takesTouches(item);
            if (const auto* sprite = dynamic_cast<const MenuItemSprite*>(item))
                if (const Node* normal = sprite->getNormalImage()) {
                    seen.picture = shownPicture(normal);
                    seen.madeFrom = normal->getPictureName();
                }
        }
        if (const auto* label = dynamic_cast<const Label*>(node))
            seen.text = label->getString();
        seen.visible = isVisibleThroughAncestors(node);
        seen.opacity = node->getDisplayedOpacity();
        seen.size = node->getContentSize();
        seen.fullBox = worldBoxOf(node);
        seen.box = visibleBoxOf(node);
        seen.draws = drawsPixels(node);
    });
    // Children with a negative z are drawn before their parent, so parents
    // are linked once every node has its place.
    for (Seen& seen : screen.nodes_) {
        const Node* parent = seen.node->getParent();
        if (const auto found = index.find(parent); found != index.end())
            seen.parent = found->second;
        for (const Node* p = parent; p; p = p->getParent())
            if (dynamic_cast<const ScrollView*>(p)) {
                if (const auto view = index.find(p); view != index.end())
                    seen.scroll = view->second;
                break;
            }
    }
    return screen;
}

const Seen* Screen::parentOf(const Seen& entry) const {
    return entry.parent >= 0 ? &nodes_[static_cast<std::size_t>(entry.parent)] : nullptr;
}

const Seen* Screen::present(std::string_view picture) const {
    for (const Seen& seen : nodes_)
        if (seen.visible && seen.shows(picture))
            return &seen;
    return nullptr;
}

std::vector<const Seen*> Screen::allPresent(std::string_view picture) const {
    std::vector<const Seen*> out;
    for (const Seen& seen : nodes_)
        if (seen.visible && seen.shows(picture))
            out.push_back(&seen);
    return out;
}

std::vector<const Seen*> Screen::allPresentPrefix(std::string_view prefix) const {
    std::vector<const Seen*> out;
    for (const Seen& seen : nodes_)
        if (seen.visible && seen.showsPrefix(prefix))
            out.push_back(&seen);
    return out;
}

std::vector<const Seen*> Screen::buttons(std::string_view pictureOrCaption) const {
    std::vector<const Seen*> out;
    for (const Seen& seen : nodes_) {
        if (!seen.button || !seen.visible)
            continue;
        bool match = seen.shows(pictureOrCaption);
        if (!match)
            for (const Seen* child : under(seen))
                if (!child->text.empty() && child->text == pictureOrCaption) {
                    match = true;
                    break;
                }
        if (match)
            out.push_back(&seen);
    }
    return out;
}

const Seen* Screen::button(std::string_view pictureOrCaption) const {
    const std::vector<const Seen*> found = buttons(pictureOrCaption);
    return found.empty() ? nullptr : found.front();
}

bool Screen::isUnder(const Seen& entry, const Seen& ancestor) const {
    const int target = indexOf(ancestor);
    for (int p = entry.parent; p >= 0; p = nodes_[static_cast<std::size_t>(p)].parent)
        if (p == target)
            return true;
    return false;
}

std::vector<const Seen*> Screen::under(const Seen& entry) const {
    std::vector<const Seen*> out;
    for (const Seen& seen : nodes_)
        if (&seen != &entry && isUnder(seen, entry))
            out.push_back(&seen);
    return out;
}

const Seen* Screen::presentUnder(const Seen& entry, std::string_view picture) const {
    for (const Seen* seen : under(entry))
        if (seen->visible && seen->shows(picture))
            return seen;
    return nullptr;
}

const Seen* Screen::buttonUnder(const Seen& entry, std::string_view picture) const {
    for (const Seen* seen : under(entry))
        if (seen->button && seen->visible && seen->shows(picture))
            return seen;
    return nullptr;
}

const Seen* Screen::labelUnder(const Seen& entry) const {
    for (const Seen* seen : under(entry))
        if (seen->visible && !seen->text.empty())
            return seen;
    return nullptr;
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
    for (std::size_t i = static_cast<std::size_t>(indexOf(entry)) + 1; i < nodes_.size(); ++i) {
        const Seen& later = nodes_[i];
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
