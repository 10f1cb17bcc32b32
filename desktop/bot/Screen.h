#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"

namespace zx {
class Node;
}

namespace zx::bot {

// One node of the running scene as the player sees it in one frame.
struct Seen {
    const Node* node = nullptr;
    int parent = -1; // index of the parent node's entry; -1 for the scene itself
    int scroll = -1; // index of the nearest scroll view holding it; -1 for none
    // Its own entry and those of every node under it, which the drawing
    // order keeps together, run from first to last.
    int first = -1, last = -1;
    // The picture shown: the frame a sprite shows now (the picture it was made
    // from when it shows no frame), or a button's normal picture.
    std::string picture;
    std::string madeFrom; // the picture it was made from
    std::string text;     // a label's text
    Rect box;             // the part of it the player can see, in design units
    Rect fullBox;         // all of it, on screen or not
    Size size;            // its own content size, unscaled
    bool visible = false; // it and every ancestor are shown, whatever the opacity
    std::uint8_t opacity = 0;
    bool button = false;  // a menu item or a list button
    bool enabled = false; // a button that takes touches (its menu too)
    bool draws = false;   // puts pixels on the screen (a picture or a text)

    // Present and not fully transparent, and some of it on screen.
    bool seen() const {
        return visible && opacity > 0 && box.size.width > 0 && box.size.height > 0;
    }
    // Shown but scrolled out of its list's view: the player scrolls to it.
    bool listed() const { return visible && opacity > 0 && scroll >= 0 && !seen(); }
    bool shows(std::string_view name) const { return same(picture, name) || same(madeFrom, name); }
    bool showsPrefix(std::string_view prefix) const {
        return startsWith(picture, prefix) || startsWith(madeFrom, prefix);
    }
    Point centre() const { return {box.getMidX(), box.getMidY()}; }

private:
    // Most names a player looks for differ from a picture's at the first
    // letter, which is compared before the rest.
    static bool startsWith(const std::string& name, std::string_view prefix) {
        return prefix.empty() ||
               (!name.empty() && name.front() == prefix.front() && name.starts_with(prefix));
    }
    static bool same(const std::string& name, std::string_view other) {
        return name.size() == other.size() &&
               (other.empty() || (name.front() == other.front() && name == other));
    }
};

// The running scene read once, in drawing order: what is drawn later covers
// what is drawn earlier. The autoplay player reads the screen this way and
// nothing else of the game: pictures, texts, positions, sizes, visibility.
// Entries stay valid until the next read; they are not updated as the game
// goes on.
class Screen {
public:
    // The running scene now (an empty screen when there is none).
    static Screen read();
    static Screen read(Node* root);
    // Reads again into this screen. The player looks ten times a second, so
    // the entries and their texts keep their storage from look to look.
    void update();
    void update(Node* root);

    std::span<const Seen> all() const { return {nodes_.data(), count_}; }
    std::size_t size() const { return count_; }
    int indexOf(const Seen& entry) const { return static_cast<int>(&entry - nodes_.data()); }
    const Seen* parentOf(const Seen& entry) const;

    // --- finding ---------------------------------------------------------------------
    // The first present node (visible through its ancestors, whatever its
    // opacity) showing the picture, in drawing order; null when none.
    const Seen* present(std::string_view picture) const;
    // Every present node showing the picture, or a picture starting with prefix.
    std::vector<const Seen*> allPresent(std::string_view picture) const;
    std::vector<const Seen*> allPresentPrefix(std::string_view prefix) const;
    // The first button whose normal picture or caption is the given one.
    const Seen* button(std::string_view pictureOrCaption) const;
    std::vector<const Seen*> buttons(std::string_view pictureOrCaption) const;
    // Nodes under (not including) entry, in drawing order.
    std::vector<const Seen*> under(const Seen& entry) const;
    // Entry and the nodes under it, in drawing order.
    std::span<const Seen> subtreeOf(const Seen& entry) const;
    // The first present node under entry showing the picture / with the text;
    // its labels' texts.
    const Seen* presentUnder(const Seen& entry, std::string_view picture) const;
    const Seen* labelUnder(const Seen& entry) const;
    // The first shown button under entry whose normal picture is the given one.
    const Seen* buttonUnder(const Seen& entry, std::string_view picture) const;
    bool isUnder(const Seen& entry, const Seen& ancestor) const;
    // The nearest ancestor showing the picture, or null.
    const Seen* ancestorShowing(const Seen& entry, std::string_view picture) const;

    // --- seeing ----------------------------------------------------------------------
    // The last node drawn after entry (not its own child or ancestor, nor
    // part of the picture the button is set on) that covers all that is seen
    // of it, or null.
    const Seen* coverOf(const Seen& entry) const;
    // Seen, a button that takes touches, and not covered: a tap on its centre
    // reaches it.
    bool canTap(const Seen& entry) const;

private:
    class Reader;

    // A label under entry with the text.
    bool captionUnder(const Seen& entry, std::string_view caption) const;

    std::vector<Seen> nodes_; // the first count_ are this read's; the rest keep storage
    std::size_t count_ = 0;
    std::vector<Rect> clips_; // while reading: the clipping views around the node, outermost first
};

} // namespace zx::bot
