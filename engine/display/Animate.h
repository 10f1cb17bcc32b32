#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/display/Animation.h"

namespace zx {

class Sprite;

// Plays an Animation on a sprite: its duration is the animation's loops x one
// loop. Every frame whose start time has passed is shown, in order (several
// may pass in one update, the last one stays). With the animation's
// restoreOriginalFrame the sprite gets back, when the action stops, the frame
// it had when the action started. On a node that is not a sprite it does
// nothing.
class Animate final : public ActionInterval {
public:
    // Null without an animation.
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return animation_.get(); }

private:
    explicit Animate(Animation* animation);

    RefPtr<Animation> animation_;
    // Start of each frame within one loop, as a fraction of the loop.
    std::vector<float> splitTimes_;
    RefPtr<SpriteFrame> originalFrame_;
    Sprite* sprite_ = nullptr;
    std::size_t nextFrame_ = 0;
    unsigned executedLoops_ = 0;
};

} // namespace zx
