#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/CallbackKey.h"
#include "engine/actions/Scheduler.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace zx {

class Action;
class Renderer;

// The base of everything on screen: a node of the scene tree with the classic
// retained-mode properties. Position is where the anchor point sits (anchor in
// points = content size x anchor), unless the node ignores its anchor for
// positioning (layers, scenes, menus), when the position is its bottom-left
// corner. Children are kept in order of (z, order of arrival); a parent owns
// its children. Timers and actions started on a node that is not running start
// paused and run once it enters a running scene.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;

    // --- tree ------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // With cleanup the child's actions and timers stop, recursively; without,
    // they survive, paused, and resume if it is added again. Removing a node
    // that is not a child does nothing. A removed child stays alive until the
    // end of the frame, so code that still holds it this frame is safe.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // The first child with the tag in drawing order, or null.
    Node* getChildByTag(int tag) const;
    template <typename T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    // Re-ordering makes the child the last among equals.
    virtual void reorderChild(Node* child, int zOrder);
    // Children in drawing order.
    const std::vector<RefPtr<Node>>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size() - holes_; }
    Node* getParent() const { return parent_; }

    // --- properties ------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag);
    int getZOrder() const { return zOrder_; }
    void setZOrder(int zOrder);

    const Point& getPosition() const { return position_; }
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }

    const Point& getAnchorPoint() const { return anchorPoint_; }
    Point getAnchorPointInPoints() const;
    virtual void setAnchorPoint(const Point& anchor);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    void ignoreAnchorPointForPosition(bool ignore);

    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The uniform scale; meaningful when x and y agree (the x scale otherwise).
    float getScale() const { return scaleX_; }
    void setScaleX(float scale);
    void setScaleY(float scale);
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);

    // Degrees, clockwise positive.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }

    // Flipping mirrors what the node draws; it does not change its box.
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    virtual void setFlipX(bool flip) { flipX_ = flip; }
    virtual void setFlipY(bool flip) { flipY_ = flip; }

    // Opacity and colour: the displayed value is the node's own times its
    // parent's displayed value when the parent cascades (off by default; on for
    // menus and menu items).
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getDisplayedOpacity() const;
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    Color3B getDisplayedColor() const;
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }

    // The picture this node was made from and the frame it shows now (empty for
    // nodes that draw no picture); tests and the autoplay bot read the screen
    // through these.
    const std::string& getPictureName() const { return pictureName_; }
    const std::string& getFrameName() const { return frameName_; }

    // --- geometry --------------------------------------------------------------
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    // The axis-aligned box of (0, 0, content size) in the parent's space
    // (anchor, scale and rotation applied; children not included).
    Rect boundingBox() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // The same, relative to the anchor point.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;

    // --- lifecycle -------------------------------------------------------------
    bool isRunning() const { return running_; }
    // Enter: the node joined a running scene (children enter after it);
    // exit: it left one. Subclasses that override call the base.
    virtual void onEnter();
    virtual void onExit();
    // Stops every action and timer of the node and its children.
    virtual void cleanup();

    // --- actions ---------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- timers ----------------------------------------------------------------
    static constexpr unsigned kRepeatForever = Scheduler::kRepeatForever;

    template <typename T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleKeyed([self, method](float dt) { (self->*method)(dt); }, CallbackKey::of(method),
                      interval, repeat, delay);
    }
    template <typename T>
    void schedule(void (T::*method)(), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleKeyed([self, method](float) { (self->*method)(); }, CallbackKey::of(method),
                      interval, repeat, delay);
    }
    template <typename M>
    requires std::is_member_function_pointer_v<M>
    void scheduleOnce(M method, float delay) { schedule(method, 0, 0, delay); }
    template <typename M>
    requires std::is_member_function_pointer_v<M>
    void unschedule(M method) { unscheduleKey(CallbackKey::of(method)); }
    template <typename M>
    requires std::is_member_function_pointer_v<M>
    bool isScheduled(M method) const { return isScheduledKey(CallbackKey::of(method)); }
    // Lambdas are scheduled under a name of the caller's choosing.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();

    // Calls update(dt) every frame (lower priorities first).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Freezes or continues the node's timers and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing ---------------------------------------------------------------
    // Draws the node and its children: children with z < 0 first, then the
    // node itself, then the rest. Invisible nodes draw nothing.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws the node itself; nodeToWorld maps node space to design space.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

protected:
    Node();

    // Assigned in place: a sprite switching frames every few frames keeps
    // the storage of its name.
    void setPictureName(const std::string& name) { pictureName_ = name; }
    void setFrameName(const std::string& name) { frameName_ = name; }
    void sortChildrenIfNeeded() const;

private:
    void scheduleKeyed(std::function<void(float)> callback, const CallbackKey& key, float interval,
                       unsigned repeat, float delay);
    void unscheduleKey(const CallbackKey& key);
    bool isScheduledKey(const CallbackKey& key) const;
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);
    // Where the child sits in children_, or children_.size() when it is not
    // there (any more).
    std::size_t indexOfChild(const Node* child) const;
    // Closes the holes that removals left, keeping the order.
    void compactChildren() const;
    void renumberChildren() const;
    // How many children carry each tag, so that asking for a tag no child
    // has (the play layer's hundreds of children, asked again and again for
    // a rain or a glow that is gone) returns without walking them all.
    void countChildTag(int tag, int change);

    Node* parent_ = nullptr;
    // A removal empties the child's slot (found through its index, kept
    // current by every insertion, sort and compaction) instead of closing
    // the gap at once: a skill storm takes hundreds of nodes off a layer of
    // a thousand in one frame. The holes are closed, in order, before
    // anything outside looks at the list.
    mutable std::vector<RefPtr<Node>> children_;
    mutable std::size_t holes_ = 0;
    mutable std::size_t indexInParent_ = 0;
    mutable bool childrenDirty_ = false;
    std::vector<std::pair<int, int>> childTags_; // (tag, children with it)
    unsigned long long orderOfArrival_ = 0;

    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    Point position_;
    Point anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorPointForPosition_ = false;
    bool visible_ = true;
    bool flipX_ = false, flipY_ = false;
    bool running_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    std::string pictureName_;
    std::string frameName_;

    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
};

} // namespace zx
