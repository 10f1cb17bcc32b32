/*
 * Moves a node through a list of offsets in equal times, as one action: the part clock drives the
 * steps through Steps, and they share one StackedMove.
 */
#include "engine/actions/MovePath.h"

#include "engine/scene/Node.h"

namespace zx {

struct MovePath::Steps {
    MovePath& path;

    std::size_t count() const { return path.steps_.size(); }
    float end(std::size_t i) const { return path.steps_[i].end; }
    void start(std::size_t, Node* target) { path.move_.start(target); }
    void update(std::size_t i, float t) {
        // The offset counts from this step's start, not from the last frame: delta x 10 at t = 0.5
        // gives 5.
        if (Node* target = path.target_)
            path.move_.place(target, path.steps_[i].delta * t);
    }
    void stop(std::size_t) {}
};

MovePath* MovePath::create(float each, std::span<const Point> steps) {
    if (steps.empty())
        return nullptr;
    // As every timed action takes its duration, and as a sequence adds them.
    const float length = each < 0 ? 0 : each;
    std::vector<Step> list;
    list.reserve(steps.size());
    float end = 0;
    for (Point delta : steps) {
        // Ends are cumulative: three steps of 0.5 end at 0.5, 1.0 and 1.5, the last being the
        // whole duration.
        end += length;
        list.push_back({delta, end});
    }
    return autoreleased(new MovePath(std::move(list), end));
}

MovePath::MovePath(std::vector<Step> steps, float duration)
    : ActionInterval(duration), steps_(std::move(steps)) {}

void MovePath::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    clock_.reset();
}

void MovePath::stop() {
    Steps steps{*this};
    // Goes before the base stop, since a step's update does nothing without target_.
    clock_.stop(steps);
    ActionInterval::stop();
}

void MovePath::update(float t) {
    Steps steps{*this};
    clock_.advance(steps, *this, t, duration_);
}

} // namespace zx
