/*
 * Finds nodes in the running scene, works out whether a player could see them, and sends touches
 * to the dispatcher. Searches filter a walk in drawing order, so the single-result ones give the
 * earliest drawn match. tap links the two halves: it asks whyUnseen for an obstacle and touches
 * only when the answer is empty, while the calls that take a point skip that check. They act as
 * one finger under a single touch id, so a gesture runs from press through moves to a release or a
 * cancel.
 */
#include "tests/support/ScreenProbe.h"

#include <algorithm>
#include <functional>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/input/MenuItem.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawingOrder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sight.h"

namespace zx::test {
namespace {

TouchDispatcher& touches() {
    return *Director::getInstance()->getTouchDispatcher();
}

Node* runningScene() {
    return Director::getInstance()->getRunningScene();
}

// Every node under root (the running scene when null) that passes keep.
std::vector<Node*> collect(Node* root, const std::function<bool(Node*)>& keep) {
    std::vector<Node*> out;
    forEachInDrawingOrder(root ? root : runningScene(), [&](Node* n) {
        if (keep(n))
            out.push_back(n);
    });
    return out;
}

template <typename T>
std::vector<T*> collectAs(Node* root) {
    std::vector<T*> out;
    // The filter has already checked the type with dynamic_cast, so static_cast is enough here.
    for (Node* n : collect(root, [](Node* x) { return dynamic_cast<T*>(x) != nullptr; }))
        out.push_back(static_cast<T*>(n));
    return out;
}

// A node counts as under itself, which whyUnseen relies on when it skips the target along with its
// children.
bool isUnder(const Node* node, const Node* ancestor) {
    for (const Node* p = node; p; p = p->getParent())
        if (p == ancestor)
            return true;
    return false;
}

bool hasPicture(const Node* node, const std::string& picture) {
    return node->getPictureName() == picture || node->getFrameName() == picture;
}

} // namespace

// --- finding -------------------------------------------------------------------------

std::vector<Node*> ScreenProbe::allWithPicture(const std::string& picture) const {
    return collect(nullptr, [&](Node* n) { return hasPicture(n, picture); });
}

Node* ScreenProbe::withPicture(const std::string& picture) const {
    const auto found = allWithPicture(picture);
    return found.empty() ? nullptr : found.front();
}

std::vector<Label*> ScreenProbe::allWithText(const std::string& text) const {
    std::vector<Label*> out;
    for (Label* label : labels())
        if (label->getString() == text)
            out.push_back(label);
    return out;
}

Label* ScreenProbe::withText(const std::string& text) const {
    const auto found = allWithText(text);
    return found.empty() ? nullptr : found.front();
}

std::vector<Node*> ScreenProbe::allWithTag(int tag) const {
    return collect(nullptr, [tag](Node* n) { return n->getTag() == tag; });
}

Node* ScreenProbe::withTag(int tag) const {
    const auto found = allWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

MenuItem* ScreenProbe::menuItem(const std::string& pictureOrCaption) const {
    // Each item is tried by its own picture, its normal image and then its captions before the
    // next item, so an earlier item's caption wins over a later item's picture.
    for (MenuItem* item : menuItems()) {
        if (hasPicture(item, pictureOrCaption))
            return item;
        if (auto* sprite = dynamic_cast<MenuItemSprite*>(item))
            if (sprite->getNormalImage() && hasPicture(sprite->getNormalImage(), pictureOrCaption))
                return item;
        for (Label* label : labels(item))
            if (label->getString() == pictureOrCaption)
                return item;
    }
    return nullptr;
}

std::vector<Label*> ScreenProbe::labels(Node* under) const {
    return collectAs<Label>(under);
}

std::vector<MenuItem*> ScreenProbe::menuItems(Node* under) const {
    return collectAs<MenuItem>(under);
}

// --- seeing --------------------------------------------------------------------------

Rect ScreenProbe::worldBox(const Node* node) {
    return worldBoxOf(node);
}

Rect ScreenProbe::visibleBox(const Node* node) {
    return visibleBoxOf(node);
}

std::string ScreenProbe::describe(const Node* node) {
    if (!node)
        return "nothing";
    // A label is named by its text even when it has a picture name or a tag; a node with none of
    // these falls back to its runtime type name.
    if (const auto* label = dynamic_cast<const Label*>(node))
        return "label \"" + label->getString() + "\"";
    if (!node->getPictureName().empty())
        return "\"" + node->getPictureName() + "\"";
    if (node->getTag() != Node::kInvalidTag)
        return "node tagged " + std::to_string(node->getTag());
    return typeid(*node).name();
}

std::string ScreenProbe::whyUnseen(const Node* node) const {
    if (!node)
        return "there is no such node";
    const Node* root = node;
    while (root->getParent())
        root = root->getParent();
    if (root != runningScene() || !node->isRunning())
        return describe(node) + " is not on the running scene";
    for (const Node* p = node; p; p = p->getParent())
        if (!p->isVisible())
            return describe(node) + " is hidden" +
                   (p == node ? std::string() : " (by " + describe(p) + ")");
    if (node->getDisplayedOpacity() == 0)
        return describe(node) + " is fully transparent";
    const Rect box = visibleBox(node);
    if (isEmptyRect(box))
        return describe(node) + " is off screen or outside its scroll view";

    // Only the centre of the visible part is tested, the same point tap() touches: for a box from
    // (0,0) to (100,40) that is (50,20). A node covered just at its edges still counts as seen.
    const Point centre(box.getMidX(), box.getMidY());
    bool passed = false;
    const Node* cover = nullptr;
    // Nodes drawn after the target can hide it; its own subtree and its ancestors are left out.
    // Each match overwrites cover, so the last one drawn, the topmost, is reported.
    forEachInDrawingOrder(runningScene(), [&](Node* n) {
        if (isUnder(n, node)) {
            passed = passed || n == node;
            return;
        }
        if (passed && !isUnder(node, n) && drawsPixels(n) && visibleBox(n).containsPoint(centre))
            cover = n;
    });
    if (cover)
        return describe(node) + " is covered by " + describe(cover);
    // Rules added from outside can block a node that nothing is drawn over, as SceneFixture does
    // for nodes outside the topmost modal panel.
    for (const Cover& rule : covers_)
        if (const Node* front = rule(node))
            return describe(node) + " is behind " + describe(front);
    return {};
}

// --- touching ------------------------------------------------------------------------

bool ScreenProbe::tap(const Node* node) {
    const std::string why = whyUnseen(node);
    if (!why.empty()) {
        // ADD_FAILURE marks the test failed but lets it run on, so the caller gets false and no
        // touch is sent.
        ADD_FAILURE() << "cannot tap: " << why;
        return false;
    }
    const Rect box = visibleBox(node);
    tapAt(Point(box.getMidX(), box.getMidY()));
    return true;
}

void ScreenProbe::tapAt(Point at) {
    press(at);
    releaseAt(at);
}

void ScreenProbe::press(Point at) {
    at_ = at;
    down_ = true;
    touches().beginTouch(id_, at);
}

void ScreenProbe::moveTo(Point at) {
    at_ = at;
    touches().moveTouch(id_, at);
}

void ScreenProbe::releaseAt(Point at) {
    at_ = at;
    down_ = false;
    touches().endTouch(id_, at);
}

void ScreenProbe::cancel() {
    down_ = false;
    touches().cancelTouch(id_);
}

void ScreenProbe::drag(Point from, Point to, int steps) {
    press(from);
    // At least one step keeps the division below from dividing by zero. With 4 steps from (0,0) to
    // (100,0) the moves go to x = 25, 50, 75 and 100, so the release adds no further movement.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    releaseAt(to);
}

} // namespace zx::test
