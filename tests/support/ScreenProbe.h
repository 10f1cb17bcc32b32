#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace zx {
class Label;
class MenuItem;
class Node;
} // namespace zx

namespace zx::test {

// Reads the running scene as a player sees it and touches it as a player
// does, for scene tests and (on the same idea) the autoplay player.
//
// Finding: nodes of the running scene by the picture they were made from (a
// sprite's picture or shown frame, a menu item's normal picture), by label
// text, by tag, or a menu item by its picture or caption. Lists come in
// drawing order; the single-node finders give the first match in that order
// (the one drawn first, which for a menu item is the item before its own
// pictures), or null.
//
// Seeing: a node is seen when it is on the running scene, visible through
// every ancestor, not fully transparent, at least partly on screen (and
// inside every clipping scroll view that holds it), and not covered at the
// centre of its visible part by a picture or text drawn after it that is not
// one of its own children (a modal panel's dim background covers everything
// under it; a label laid over a button covers the button), nor behind what a
// cover rule names: the game adds one for its modal panels, whose guard keeps
// every touch from the scene around a panel that covers only part of it.
//
// Touching: through the director's touch dispatcher with one finger (its id
// is the probe's), exactly as the runner hands touches over, so priorities,
// swallowing and claims all apply.
class ScreenProbe {
public:
    explicit ScreenProbe(int touchId = 0) : id_(touchId) {}

    // --- finding ---------------------------------------------------------------------
    std::vector<Node*> allWithPicture(const std::string& picture) const;
    Node* withPicture(const std::string& picture) const;
    std::vector<Label*> allWithText(const std::string& text) const;
    Label* withText(const std::string& text) const;
    std::vector<Node*> allWithTag(int tag) const;
    Node* withTag(int tag) const;
    // A menu item shown by the picture, or carrying a label with the text.
    MenuItem* menuItem(const std::string& pictureOrCaption) const;
    // Every label under node (the running scene when null), in drawing order.
    std::vector<Label*> labels(Node* under = nullptr) const;
    // Every menu item under node (the running scene when null), in drawing order.
    std::vector<MenuItem*> menuItems(Node* under = nullptr) const;

    // --- seeing ----------------------------------------------------------------------
    // What stands in front of a node without covering it with a picture, or
    // null.
    using Cover = std::function<const Node*(const Node* node)>;
    void addCover(Cover rule) { covers_.push_back(std::move(rule)); }
    // Empty when a player sees the node, otherwise what stops them.
    std::string whyUnseen(const Node* node) const;
    bool isSeen(const Node* node) const { return whyUnseen(node).empty(); }
    // The node's box (0, 0, content size) in design space.
    static Rect worldBox(const Node* node);
    // The part of it inside the screen and every clipping scroll view around it
    // (zero-sized when none is).
    static Rect visibleBox(const Node* node);
    // What a node is, for messages: its picture, its text or its tag.
    static std::string describe(const Node* node);

    // --- touching --------------------------------------------------------------------
    // Taps the centre of what a player sees of the node. When the node is not
    // seen nothing is touched, the test fails with the reason, and the result
    // is false.
    bool tap(const Node* node);
    void tapAt(Point at);
    // One finger: down, moves, up (or cancelled).
    void press(Point at);
    void moveTo(Point at);
    void moveBy(Point delta) { moveTo(at_ + delta); }
    void release() { releaseAt(at_); }
    void releaseAt(Point at);
    void cancel();
    // Down at from, steps even moves to to, up there.
    void drag(Point from, Point to, int steps = 4);
    Point fingerAt() const { return at_; }
    bool isDown() const { return down_; }

private:
    std::vector<Cover> covers_;
    int id_;
    Point at_;
    bool down_ = false;
};

} // namespace zx::test
