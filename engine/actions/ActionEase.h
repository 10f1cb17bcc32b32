/*
 * Declares interval actions that play another interval action along a power curve; the base keeps
 * the time and the inner action, and a subclass supplies only the curve.
 */
#pragma once

#include "engine/actions/Action.h"

namespace zx {

// Wraps an interval action and bends its time curve.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    // Reads the duration from action, so action must not be null; the create functions return null
    // before getting here.
    ActionEase(ActionInterval* action, float rate)
        : ActionInterval(action->getDuration()), inner_(action), rate_(rate) {}
    // Maps linear time to the inner action's time; for a positive rate the curves below keep 0 at
    // 0 and 1 at 1.
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> inner_;
    float rate_;
};

// t^rate.
class EaseIn final : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    static float curve(float t, float rate);

private:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

// t^(1/rate).
class EaseOut final : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);

private:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

// 0.5 (2t)^rate for 2t < 1, else 1 - 0.5 (2 - 2t)^rate.
class EaseInOut final : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

private:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

} // namespace zx
