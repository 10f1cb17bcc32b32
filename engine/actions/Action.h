#pragma once

#include "engine/base/Ref.h"

namespace zx {

class Node;

// Base of every timed action. An action runs on one node at a time: run it with
// Node::runAction, which hands it to the ActionManager. It first advances in
// the next action-manager update, by that update's full dt.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Called when the action starts on a target (again on each repeat).
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies the action at normalised time t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

// An action with a duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}

    float duration_;
};

// Runs over its duration: t = clamp(elapsed / duration, 0, 1); a zero duration
// completes at the first update.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

    double elapsed_ = 0;
};

// Happens at once, in the update where it is reached.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}

private:
    bool done_ = false;
};

// Runs the inner action faster or slower: it advances by dt x speed. Changing
// the speed takes effect from the next update. Found by its tag like any
// action (the play scene tags the enemies' walk wrapper and changes its speed).
class Speed final : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    Speed(ActionInterval* action, float speed) : inner_(action), speed_(speed) {}

    RefPtr<ActionInterval> inner_;
    float speed_;
};

} // namespace zx
