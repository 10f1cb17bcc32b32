#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/PartClock.h"
#include "engine/base/Types.h"

namespace zx {

// Moves and jumps stack: each update adds the change since the position the
// action last wrote, so concurrent moves on one node add up. The moves, the
// jumps and actions that fuse them keep their place with this.
class StackedMove {
public:
    void start(const Node* target);
    // Puts the target at its start plus offset, plus whatever moved it since.
    void place(Node* target, Point offset);

private:
    Point start_;
    Point previous_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Point delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, Point delta) : ActionInterval(duration), delta_(delta) {}

    Point delta_;
    StackedMove move_;
};

// Converts to a delta when it starts.
class MoveTo final : public MoveBy {
public:
    static MoveTo* create(float duration, Point position);
    void startWithTarget(Node* target) override;

private:
    MoveTo(float duration, Point position) : MoveBy(duration, {}), end_(position) {}

    Point end_;
};

// f = frac(t * jumps); y = height * 4f(1 - f) + delta.y * t; x = delta.x * t.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Point delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Where the jump is at t, from where it started.
    static Point offsetAt(float t, Point delta, float height, int jumps);

protected:
    JumpBy(float duration, Point delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}

    Point delta_;
    float height_;
    int jumps_;
    StackedMove move_;
};

class JumpTo final : public JumpBy {
public:
    static JumpTo* create(float duration, Point position, float height, int jumps);
    void startWithTarget(Node* target) override;

private:
    JumpTo(float duration, Point position, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(position) {}

    Point end_;
};

// Scales x and y separately from their values at start.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}

    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

class ScaleBy final : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

private:
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy) {}
};

// Degrees, clockwise positive; RotateBy adds angle * t to the start rotation
// (no wrap); RotateTo turns the short way round.
class RotateBy final : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, float angle) : ActionInterval(duration), angle_(angle) {}

    float angle_;
    float start_ = 0;
};

class RotateTo final : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float angle) : ActionInterval(duration), end_(angle) {}

    float end_;
    float start_ = 0;
    float diff_ = 0;
};

// Opacity 255 * t from 0 (absolute, whatever the opacity was).
class FadeIn final : public ActionInterval {
public:
    static FadeIn* create(float duration);
    void update(float t) override;
    static std::uint8_t opacityAt(float t);

private:
    explicit FadeIn(float duration) : ActionInterval(duration) {}
};

// Opacity 255 * (1 - t).
class FadeOut final : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void update(float t) override;
    static std::uint8_t opacityAt(float t);

private:
    explicit FadeOut(float duration) : ActionInterval(duration) {}
};

// Interpolates from the opacity at start, truncating to a byte.
class FadeTo final : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), to_(opacity) {}

    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

// Interpolates the colour from its value at start, truncating to bytes.
class TintTo final : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, Color3B to) : ActionInterval(duration), to_(to) {}

    Color3B to_;
    Color3B from_;
};

// Adds a signed delta per channel over the duration.
class TintBy final : public ActionInterval {
public:
    static TintBy* create(float duration, short dr, short dg, short db);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintBy(float duration, short dr, short dg, short db)
        : ActionInterval(duration), dr_(dr), dg_(dg), db_(db) {}

    short dr_, dg_, db_;
    Color3B from_;
};

class DelayTime final : public ActionInterval {
public:
    static DelayTime* create(float duration);

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

// Runs its actions one after another. Time is split in proportion to their
// durations; when a split is crossed the earlier action is completed (t = 1)
// and stopped before the next starts, even when one frame jumps over several.
// An instant action fires exactly once, when its turn is reached.
class Sequence final : public ActionInterval {
public:
    template <typename... A>
    static Sequence* create(A*... actions) {
        return createWithArray({static_cast<FiniteTimeAction*>(actions)...});
    }
    // Null entries are skipped; an empty list gives null. A braced list
    // makes no vector of its own.
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithArray(std::initializer_list<FiniteTimeAction*> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    struct Step {
        RefPtr<FiniteTimeAction> action;
        float end = 0; // cumulative end time
    };
    struct Steps; // the steps as the part clock sees them
    explicit Sequence(std::vector<Step> steps, float duration);
    static Sequence* createFrom(std::span<FiniteTimeAction* const> actions);

    std::vector<Step> steps_;
    PartClock clock_;
};

// Runs its actions together on the same clock; lasts as long as the longest.
class Spawn final : public ActionInterval {
public:
    template <typename... A>
    static Spawn* create(A*... actions) {
        return createWithArray({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithArray(std::initializer_list<FiniteTimeAction*> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        bool finished = false;
    };
    Spawn(std::vector<Part> parts, float duration);
    static Spawn* createFrom(std::span<FiniteTimeAction* const> actions);

    std::vector<Part> parts_;
};

// n iterations; each is completed and restarted, and time left over from one
// iteration carries into the next.
class Repeat final : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Repeats its action without end. A zero-length action runs once per frame; a
// frame long enough for many iterations runs at most kMaxIterationsPerStep.
class RepeatForever final : public ActionInterval {
public:
    static constexpr int kMaxIterationsPerStep = 1000;

    static RepeatForever* create(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    explicit RepeatForever(ActionInterval* action);

    RefPtr<ActionInterval> inner_;
};

} // namespace zx
