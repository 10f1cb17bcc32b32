/*
 * Runs Animate on a sprite and looks at the name of the frame it shows after a set amount of time.
 * Time moves only through the fixture's frame calls, so each check follows from the number of
 * frames stepped at 1/60 s. The tests cover the start times of frames, restoring the first
 * picture, loops, and targets that die or are not sprites.
 */
#include "engine/display/Animate.h"

#include "engine/actions/ActionInterval.h"
#include "engine/display/Animation.h"
#include "engine/display/Sprite.h"
#include "tests/engine/display/DisplayFixture.h"

namespace zx::test {
namespace {

// Puts a sprite showing idle.png in the scene; that picture is not part of the animation, so a
// restored frame can be told from an animated one.
class Animating : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        for (const char* name : {"idle.png", "f1.png", "f2.png", "f3.png"})
            writeSolidPng(name, 4, 4, {0, 0, 0, 255});
        sprite_ = Sprite::create("idle.png");
        scene()->addChild(sprite_);
    }

    // Three frames of 0.2 s each.
    Animation* threeFrames(unsigned loops = 1, bool restore = false) {
        Animation* a = Animation::create();
        for (const char* name : {"f1.png", "f2.png", "f3.png"})
            a->addSpriteFrameWithFileName(name);
        a->setDelayPerUnit(0.2f);
        a->setLoops(loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    const std::string& shown() const { return sprite_->getFrameName(); }

    Sprite* sprite_ = nullptr;
};

TEST_F(Animating, EachFrameShowsWhenItsStartTimeHasPassed) {
    Animate* animate = Animate::create(threeFrames());
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite_->runAction(animate);
    // Starting the action changes nothing yet; f1 appears with the first update.
    EXPECT_EQ(shown(), "idle.png");
    // Frame (1/60 s) by frame: f2 is due at 0.2 s (frame 12), f3 at 0.4 s (24).
    struct Step {
        int frames;
        const char* expected;
    };
    // The running totals are 1, 11, 12, 23, 24 and 44 frames, so both changes are checked one
    // frame before and right at their time. The last total is 0.73 s, past the 0.6 s duration,
    // which is why no action is left running below.
    for (const Step& step : {Step{1, "f1.png"}, Step{10, "f1.png"}, Step{1, "f2.png"},
                             Step{11, "f2.png"}, Step{1, "f3.png"}, Step{20, "f3.png"}}) {
        frames(step.frames);
        EXPECT_EQ(shown(), step.expected) << "after " << Director::getInstance()->getTotalFrames();
    }
    EXPECT_EQ(sprite_->numberOfRunningActions(), 0u);
}

TEST_F(Animating, SeveralFramesMayPassInOneUpdate) {
    sprite_->runAction(Animate::create(threeFrames()));
    // A single step of 0.45 s passes the starts of f1, f2 and f3 (0, 0.2 and 0.4 s), and the
    // latest one due must win.
    frame(0.45f);
    EXPECT_EQ(shown(), "f3.png");
}

TEST_F(Animating, RestoreOriginalFramePutsBackTheFrameFromTheStart) {
    sprite_->runAction(Animate::create(threeFrames(1, true)));
    frames(30);
    EXPECT_EQ(shown(), "f3.png");
    // 37 frames in all are 0.617 s, just past the end at 0.6 s, where the restore takes place.
    frames(7);
    EXPECT_EQ(shown(), "idle.png");
    EXPECT_EQ(sprite_->getContentSize(), Size(2, 2));
    // Stopping early restores too.
    Animate* again = Animate::create(threeFrames(1, true));
    sprite_->runAction(again);
    // 0.25 s is within f2, so the stop comes in the middle of the animation.
    frames(15);
    EXPECT_EQ(shown(), "f2.png");
    sprite_->stopAction(again);
    EXPECT_EQ(shown(), "idle.png");
}

TEST_F(Animating, ASpriteDestroyedMidAnimationDoesNotRestoreIntoItself) {
    // Removed without cleanup and owned by nobody: the sprite dies while its
    // restoring animation still runs. Its frame must not be touched then (the
    // sanitizer build checks).
    sprite_->runAction(RepeatForever::create(Animate::create(threeFrames(1, true))));
    frames(5);
    scene()->removeChild(sprite_, false);
    // The fixture's pointer is about to dangle, so shown() must not be called after this.
    sprite_ = nullptr;
    frames(2); // the pool drains and the sprite goes
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(Animating, LoopsStartAgainFromTheFirstFrame) {
    Animate* twice = Animate::create(threeFrames(2));
    EXPECT_FLOAT_EQ(twice->getDuration(), 1.2f);
    sprite_->runAction(twice);
    frames(37); // 0.6167 s: into the second loop
    EXPECT_EQ(shown(), "f1.png");
    // 49 frames are 0.817 s, or 0.217 s into the second loop, where f2 is due. The last 40 frames
    // go past 1.2 s, and without a restore f3 stays.
    frames(12);
    EXPECT_EQ(shown(), "f2.png");
    frames(40);
    EXPECT_EQ(shown(), "f3.png");
}

TEST_F(Animating, ForeverCyclesThroughTheFrames) {
    sprite_->runAction(RepeatForever::create(Animate::create(threeFrames())));
    std::vector<std::string> seen;
    // 90 frames are 1.5 s: two full cycles of 0.6 s and 0.3 s of a third, which reaches f2. Only
    // changes are recorded, hence eight names.
    for (int i = 0; i < 90; ++i) {
        frame();
        if (seen.empty() || seen.back() != shown())
            seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f1.png", "f2.png", "f3.png", "f1.png", "f2.png",
                                              "f3.png", "f1.png", "f2.png"}));
}

// Uses a restoring animation and runs past its end, so showing frames and putting the old one back
// are both tried on a plain node.
TEST_F(Animating, DoesNothingOnANodeThatIsNotASprite) {
    Node* plain = Node::create();
    scene()->addChild(plain);
    plain->runAction(Animate::create(threeFrames(1, true)));
    frames(40);
    EXPECT_EQ(plain->getFrameName(), "");
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

} // namespace
} // namespace zx::test
