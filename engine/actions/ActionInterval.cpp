/*
 * Implements the actions that take time and those that combine others. A simple action notes what
 * it needs from the node in startWithTarget, then update(t) sets the value for normalised time t,
 * so skipped frames do not change where it ends. Sequence, Spawn and Repeat turn their own t into
 * times for the actions they hold and call update on those directly, while RepeatForever passes on
 * dt through step. Game code run by an inner action may stop the whole composition, which clears
 * target_; that is why target_ is tested again after inner calls.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/scene/Node.h"

namespace zx {
namespace {

// Repeat shares PartClock's tolerance; there it is measured in plays of the inner action, not in
// seconds.
constexpr float kSplitEpsilon = PartClock::kSplitEpsilon;

// Clamps before the cast, because converting a float outside the byte's range is undefined; the
// fraction is cut off, so 127.5 becomes 127.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

template <typename Part>
float durationOf(const std::vector<Part>& parts, bool sum) {
    // With sum set this is the total, as a Sequence needs; otherwise it is the longest part, as a
    // Spawn needs.
    float total = 0;
    for (const Part& p : parts)
        total = sum ? total + p.action->getDuration() : std::max(total, p.action->getDuration());
    return total;
}

// The actions with what their composition keeps beside each: a kill storm
// builds thousands of these in one frame, one allocation each.
template <typename Part>
std::vector<Part> collect(std::span<FiniteTimeAction* const> actions) {
    std::vector<Part> out;
    out.reserve(actions.size());
    // Null entries are dropped and the order is kept; each Part holds a reference, so the actions
    // outlive the caller's list.
    for (FiniteTimeAction* a : actions)
        if (a)
            out.push_back(Part{RefPtr<FiniteTimeAction>(a)});
    return out;
}

} // namespace

// --- moves and jumps -------------------------------------------------------

void StackedMove::start(const Node* target) {
    start_ = previous_ = target->getPosition();
}

// Lets several moves run on one node at once. Whatever moved the node since the last call is added
// to start_ rather than overwritten: with start_ 100 and previous_ 110, a node now at 115 shifts
// start_ to 105, and an offset of 20 puts it at 125.
void StackedMove::place(Node* target, Point offset) {
    const Point current = target->getPosition();
    start_ += current - previous_;
    const Point next = start_ + offset;
    target->setPosition(next);
    previous_ = next;
}

MoveBy* MoveBy::create(float duration, Point delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    move_.start(target);
}

void MoveBy::update(float t) {
    if (target_)
        move_.place(target_, delta_ * t);
}

MoveTo* MoveTo::create(float duration, Point position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out at each start, so a repeated or delayed move leaves from where the node is then
    // and still ends at end_.
    delta_ = end_ - target->getPosition();
}

JumpBy* JumpBy::create(float duration, Point delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    move_.start(target);
}

Point JumpBy::offsetAt(float t, Point delta, float height, int jumps) {
    // f is the progress within the current jump. The arc 4f(1 - f) is 0 at both ends and 1 in the
    // middle, so with 2 jumps t = 0.25 gives f = 0.5 and the full height, plus a quarter of delta.
    // At t = 1 f is 0, so the node lands exactly on delta.
    const float f = std::fmod(t * static_cast<float>(jumps), 1.0f);
    const float y = height * 4 * f * (1 - f) + delta.y * t;
    const float x = delta.x * t;
    return {x, y};
}

void JumpBy::update(float t) {
    if (target_)
        move_.place(target_, offsetAt(t, delta_, height_, jumps_));
}

JumpTo* JumpTo::create(float duration, Point position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Replaces the delta given at creation, as in MoveTo; the jump itself is JumpBy's.
    delta_ = end_ - target->getPosition();
}

// --- scale and rotation ----------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return autoreleased(new ScaleTo(duration, scale, scale));
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // For ScaleTo the end values are absolute scales; ScaleBy calls this too and then replaces
    // both deltas.
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_)
        return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return autoreleased(new ScaleBy(duration, scale, scale));
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first, as it records the starting scale the deltas below are built on. From scale
    // 2 with factor 1.5 the delta is 3 - 2 = 1.
    ScaleTo::startWithTarget(target);
    // endX_/endY_ hold the factors; the delta is start x factor - start.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

RotateBy* RotateBy::create(float duration, float angle) {
    return autoreleased(new RotateBy(duration, angle));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is not wrapped: from 350, turning by 20 ends at 370.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_)
        target_->setRotation(start_ + angle_ * t);
}

RotateTo* RotateTo::create(float duration, float angle) {
    return autoreleased(new RotateTo(duration, angle));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign, so start_ lies between -360 and 360, and a node at 725 starts from 5,
    // which looks the same.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    // Takes the shorter way round: from 350 to 10 the difference of -340 becomes 20, and the node
    // ends at 370. A single turn is added or taken off, which is enough for differences up to 540
    // either way.
    if (diff_ > 180)
        diff_ -= 360;
    if (diff_ < -180)
        diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_)
        target_->setRotation(start_ + diff_ * t);
}

// --- opacity and colour ----------------------------------------------------

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

std::uint8_t FadeIn::opacityAt(float t) {
    // Starts from 0 whatever opacity the node had, so no starting value is recorded; FadeOut
    // likewise starts from 255.
    return toByte(255 * t);
}

void FadeIn::update(float t) {
    if (target_)
        target_->setOpacity(opacityAt(t));
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

std::uint8_t FadeOut::opacityAt(float t) {
    return toByte(255 * (1 - t));
}

void FadeOut::update(float t) {
    if (target_)
        target_->setOpacity(opacityAt(t));
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // From 200 to 100, t = 0.25 gives 200 - 25 = 175.
    if (target_)
        target_->setOpacity(toByte(from_ + (static_cast<float>(to_) - from_) * t));
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return autoreleased(new TintTo(duration, {r, g, b}));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_)
        return;
    auto lerp = [t](std::uint8_t a, std::uint8_t b) {
        return toByte(a + (static_cast<float>(b) - a) * t);
    };
    target_->setColor({lerp(from_.r, to_.r), lerp(from_.g, to_.g), lerp(from_.b, to_.b)});
}

TintBy* TintBy::create(float duration, short dr, short dg, short db) {
    return autoreleased(new TintBy(duration, dr, dg, db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_)
        return;
    // Each channel is clamped on its own: 200 with a change of 100 reaches 250 at t = 0.5 and then
    // stays at 255.
    target_->setColor(
        {toByte(from_.r + dr_ * t), toByte(from_.g + dg_ * t), toByte(from_.b + db_ * t)});
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

// --- composition -----------------------------------------------------------

Sequence::Sequence(std::vector<Step> steps, float duration)
    : ActionInterval(duration), steps_(std::move(steps)) {
    // Each end is the running total in seconds: steps of 1, 0 and 2 s end at 1, 1 and 3.
    // durationOf adds the same numbers in the same order, so the last end matches duration_.
    float end = 0;
    for (Step& step : steps_) {
        end += step.action->getDuration();
        step.end = end;
    }
}

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom(actions);
}

Sequence* Sequence::createWithArray(std::initializer_list<FiniteTimeAction*> actions) {
    return createFrom({actions.begin(), actions.size()});
}

Sequence* Sequence::createFrom(std::span<FiniteTimeAction* const> actions) {
    auto list = collect<Step>(actions);
    // With nothing left to run there is no sequence, so callers must expect null from an empty or
    // all-null list.
    if (list.empty())
        return nullptr;
    // Must be read before the list is moved into the constructor.
    const float duration = durationOf(list, true);
    return autoreleased(new Sequence(std::move(list), duration));
}

// Taken by value: the steps never change once the sequence is made, so the
// clock need not read the list again after each step's call.
struct Sequence::Steps {
    // Points into steps_, so it is valid only while the sequence is alive.
    const Step* list;
    std::size_t size;

    std::size_t count() const { return size; }
    float end(std::size_t i) const { return list[i].end; }
    void start(std::size_t i, Node* target) { list[i].action->startWithTarget(target); }
    void update(std::size_t i, float t) { list[i].action->update(t); }
    void stop(std::size_t i) { list[i].action->stop(); }
};

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No step starts here; the clock is handed the steps only in advance and stop.
    clock_.reset();
}

void Sequence::stop() {
    Steps steps{steps_.data(), steps_.size()};
    // Comes before the base stop, which forgets the target.
    clock_.stop(steps);
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Steps steps{steps_.data(), steps_.size()};
    clock_.advance(steps, *this, t, duration_);
}

Spawn::Spawn(std::vector<Part> parts, float duration)
    : ActionInterval(duration), parts_(std::move(parts)) {}

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom(actions);
}

Spawn* Spawn::createWithArray(std::initializer_list<FiniteTimeAction*> actions) {
    return createFrom({actions.begin(), actions.size()});
}

Spawn* Spawn::createFrom(std::span<FiniteTimeAction* const> actions) {
    auto list = collect<Part>(actions);
    if (list.empty())
        return nullptr;
    const float duration = durationOf(list, false);
    return autoreleased(new Spawn(std::move(list), duration));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Clears every flag before any part starts, so a stop() from inside a part's start finds none
    // left over from an earlier run.
    for (Part& part : parts_)
        part.finished = false;
    for (Part& part : parts_)
        part.action->startWithTarget(target);
}

void Spawn::stop() {
    // Finished parts were already stopped in update and must not be stopped twice in one run.
    for (Part& part : parts_)
        if (!part.finished)
            part.action->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // Seconds into the spawn. With parts of 1 s and 4 s, t = 0.5 gives 2 s: the first gets 1 and
    // is stopped, the second gets 0.5.
    const float now = t * duration_;
    for (Part& part : parts_) {
        if (!target_)
            return;
        if (part.finished)
            continue;
        const float d = part.action->getDuration();
        // A zero-length part would divide by zero, so it gets 1 at once; t >= 1 finishes every
        // part even if rounding leaves now just short of d.
        const float local = (d <= 0 || now >= d || t >= 1) ? 1.0f : now / d;
        part.action->update(local);
        // If the update stopped the spawn, stop() has already stopped this part, whose flag was
        // still unset.
        if (local >= 1 && target_) {
            part.finished = true;
            part.action->stop();
        }
    }
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), inner_(action),
      times_(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action)
        return nullptr;
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
    // With no plays asked for, the inner action is never started and isDone is true at once.
    if (times_ > 0) {
        inner_->startWithTarget(target);
        innerRunning_ = true;
    }
}

void Repeat::stop() {
    // The inner action is stopped only when a play is open; update has already closed the
    // completed ones.
    if (innerRunning_)
        inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

bool Repeat::isDone() const {
    return completed_ >= times_ || ActionInterval::isDone();
}

void Repeat::update(float t) {
    Node* const target = target_;
    if (!target || times_ == 0)
        return;
    // Plays due so far, as a fraction: 3 times at t = 0.5 gives 1.5, so one play is completed and
    // the second stands at 0.5. At t >= 1 the count is exact.
    const double done = t >= 1 ? times_ : static_cast<double>(t) * times_;
    // A long frame can complete several plays here, each finished with update(1) before the next
    // starts. A zero-length inner action runs all its plays in the first update.
    while (completed_ < times_ &&
           (done + kSplitEpsilon >= completed_ + 1.0 || inner_->getDuration() <= 0)) {
        inner_->update(1);
        // The inner update may have stopped this action, and stop() then closed the open play.
        if (!target_)
            return;
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
        if (completed_ < times_) {
            inner_->startWithTarget(target);
            innerRunning_ = true;
        }
    }
    // The tolerance can count a play slightly early, leaving done just below completed_, hence the
    // clamp at 0.
    if (completed_ < times_)
        inner_->update(static_cast<float>(std::clamp(done - completed_, 0.0, 1.0)));
}

// The duration is 0, so it adds no time to a Sequence or Spawn that holds it.
RepeatForever::RepeatForever(ActionInterval* action) : ActionInterval(0), inner_(action) {}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action)
        return nullptr;
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    Node* const target = target_;
    if (!target)
        return;
    inner_->step(dt);
    // Starts the inner action again as often as the frame needs, up to a fixed number of times, so
    // a very short action cannot hold up a long frame.
    for (int i = 0; i < kMaxIterationsPerStep && target_ && inner_->isDone(); ++i) {
        // Read before the restart, which resets the elapsed time. Carrying it over keeps the
        // rhythm: a 0.5 s action stepped by 1.2 s leaves 0.7, then 0.2, which goes into the third
        // play.
        const double leftover = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        if (inner_->getDuration() <= 0)
            return; // zero-length: once per frame
        inner_->step(static_cast<float>(std::max(0.0, leftover)));
    }
}

} // namespace zx
