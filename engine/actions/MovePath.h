#pragma once

#include <span>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/PartClock.h"
#include "engine/base/Types.h"

namespace zx {

// Moves by each step in turn, every step over the same time: frame for frame
// what Sequence(MoveBy(each, step), ...) does, as one action. A kill's shake
// is ten short moves, and a sword storm shakes fifty enemies in one frame.
class MovePath final : public ActionInterval {
public:
    // Null without steps.
    static MovePath* create(float each, std::span<const Point> steps);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    struct Step {
        Point delta;
        float end = 0; // cumulative end time
    };
    struct Steps; // the steps as the part clock sees them
    MovePath(std::vector<Step> steps, float duration);

    std::vector<Step> steps_;
    PartClock clock_;
    StackedMove move_;
};

} // namespace zx
