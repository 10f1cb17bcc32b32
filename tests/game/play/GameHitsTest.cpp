/*
 * Stages shots against zombies, bosses and the heal item inside a running game and checks who
 * dies, what is paid and when it is credited. A test starts a run with QuietStart, sets the run's
 * switches, places its targets and shots, then steps frames and reads the tags, the shot list and
 * the counters. The order matters: hits are worked out in the frame step, so nothing is struck
 * until Frames or Seconds is called. Tests with a table start a new run for each row and end the
 * row with NextCase.
 */
#include "game/play/Game.h"

#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/scenes/StoryLayer.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ScreenProbe.h"

namespace zx::game {
namespace {

using test::PlayTest;

class HitsTest : public PlayTest {
protected:
    // Compares addresses without looking into the node, and tells only whether the run still lists
    // the shot. Whether the shot is still on the field is a separate question, asked through
    // getParent.
    bool InArShot(const Node* shot) const {
        for (const auto& s : game()->arShot)
            if (s.get() == shot)
                return true;
        return false;
    }
    // A boss on the field, standing still where its walk ends.
    Sprite* StandingBoss() {
        // The 241 frames are four seconds and one frame at 60 frames a second, enough for the walk
        // to end. Stopping the actions afterwards keeps the boss from moving on its own. The
        // returned pointer holds no reference, and the run empties pBoss once the boss has gone,
        // so a test that looks at the boss after its death must keep a RefPtr.
        game()->MakeBoss(0);
        Frames(241);
        game()->pBoss->stopAllActions();
        return game()->pBoss.get();
    }
    // Takes the middle of the bounding box, which does not depend on where the node's anchor point
    // lies, as its position would.
    static Point CentreOf(const Node* node) {
        const Rect box = node->boundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    test::ScreenProbe probe;
};

TEST_F(HitsTest, AHeroShotIsUsedUpByTheEnemyItKills) {
    Game* run = QuietStart(1, false);
    Sprite* first = StandingZombie({30, 160});
    // Stands four points from the first, so a missile that was not used up by its first kill would
    // show by killing this one too.
    Sprite* second = StandingZombie({34, 160});
    probe.tapAt({50, 290}); // the missile comes down on them
    ASSERT_EQ(run->arShot.size(), 1u);
    // The reference keeps the missile alive after the run has dropped it, so that its parent can
    // still be asked for below.
    RefPtr<Node> missile = run->arShot.front();
    Seconds(1);
    EXPECT_EQ(first->getTag(), kTagZombieDying);
    EXPECT_EQ(second->getTag(), kTagZombie);
    EXPECT_FALSE(InArShot(missile));
    EXPECT_EQ(missile->getParent(), nullptr);
    EXPECT_EQ(Logic()->dScore, 1);
}

TEST_F(HitsTest, ASkillObjectKillsOneEnemyAFrameAndPassesOn) {
    QuietStart(1, false);
    Sprite* first = StandingZombie({100, 160});
    Sprite* second = StandingZombie({104, 160});
    Sprite* third = StandingZombie({108, 160});
    // One object overlaps all three zombies from the start. They fall one per frame in the order
    // they were placed, so after three frames the score is 3 and the object is still listed as a
    // shot.
    Sprite* skill = StandingShot({110, 170}, kTagSkillObject);
    Frames(1);
    EXPECT_EQ(first->getTag(), kTagZombieDying);
    EXPECT_EQ(second->getTag(), kTagZombie);
    Frames(1);
    EXPECT_EQ(second->getTag(), kTagZombieDying);
    EXPECT_EQ(third->getTag(), kTagZombie);
    Frames(1);
    EXPECT_EQ(third->getTag(), kTagZombieDying);
    EXPECT_TRUE(InArShot(skill));
    EXPECT_EQ(Logic()->dScore, 3);
}

TEST_F(HitsTest, ShootingDownAnArrowOrSnowballPaysNothing) {
    Player p;
    p.stage = 6;
    Game* run = QuietStart(p, false);
    Sprite* thrower = StandingZombie({250, 160});
    run->ThrowBall(thrower);
    // ThrowBall puts the ball at the end of arZombie: a thrown thing is kept in the same list as
    // the enemies, and its tag is what sets it apart.
    Node* ball = run->arZombie.back().get();
    ASSERT_EQ(ball->getTag(), kTagZombieNoReward);
    // Takes the ball out of its flight and far from its thrower at x 250, so that the shot placed
    // on the same point meets the ball and not the zombie.
    ball->stopAllActions();
    ball->setPosition(60, 200);
    ball->setOpacity(255);
    // A key check that looked just at the score being a multiple of 100 would pay a key here,
    // although this hit adds nothing to the score.
    Logic()->dScore = 100; // resting on a key threshold
    StandingShot({60, 200}, kTagHeroShot);
    Frames(1);
    EXPECT_EQ(ball->getTag(), kTagZombieDying);
    EXPECT_EQ(CountTagged(kTagCoin), 0u);
    EXPECT_EQ(Logic()->dScore, 100);
    EXPECT_EQ(CountTagged(kTagKeyBubble), 0u);
}

TEST_F(HitsTest, EachKillPaysCoinsByTheRunAndTheShot) {
    struct Case {
        bool event, doubleCoin;
        int shot;
        std::size_t coins;
    };
    // A kill pays 2 coins. Doubling makes that 4, and an event makes it 6 whether or not doubling
    // is on, so the two are not multiplied together. An angel shot pays five times as much on top:
    // 2 x 2 x 5 = 20 with doubling, 2 x 3 x 5 = 30 in an event. A skill object pays the same as a
    // hero shot.
    const Case cases[] = {
        {false, false, kTagHeroShot, 2},   {false, true, kTagHeroShot, 4},
        {true, false, kTagHeroShot, 6},    {true, true, kTagHeroShot, 6},
        {false, false, kTagAngelShot, 10}, {false, true, kTagAngelShot, 20},
        {true, false, kTagAngelShot, 30},  {false, false, kTagSkillObject, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "event " << c.event << " double " << c.doubleCoin << " shot " << c.shot);
        Player p;
        p.event = c.event;
        Game* run = QuietStart(p, false);
        run->bDoubleCoin = c.doubleCoin;
        StandingZombie({60, 160});
        StandingShot({70, 170}, c.shot);
        Frames(1);
        EXPECT_EQ(CountTagged(kTagCoin), c.coins);
        // Kills in an event pay more coins but leave the score at 0.
        EXPECT_EQ(Logic()->dScore, c.event ? 0 : 1);
        NextCase();
    }
}

TEST_F(HitsTest, AGuestExplodesIntoTwoRowsOfTenCoins) {
    Game* run = QuietStart(1, false);
    // Has to be set before the zombie is made, because the guest tag is already on it when
    // StandingZombie returns.
    run->nGuestEvery = 1; // every zombie is a guest
    Sprite* guest = StandingZombie({60, 160});
    ASSERT_EQ(guest->getTag(), kTagZombieGuest);
    run->bDoubleCoin = true; // a guest's coins do not follow the multiplier
    StandingShot({70, 170}, kTagHeroShot);
    Frames(1);
    const auto coins = ChildrenTagged(kTagCoin);
    ASSERT_EQ(coins.size(), 20u);
    // Coins 0 to 9 lie at the guest's own height, 160, and coins 10 to 19 half a coin higher, so
    // the two rows overlap.
    const float h = coins.front()->getContentSize().height;
    for (std::size_t i = 0; i < coins.size(); ++i)
        EXPECT_FLOAT_EQ(coins[i]->getPositionY(), 160 + (i < 10 ? 0 : h / 2));
}

// The coins of a drop share one look-up of their picture; each is still the
// sprite the picture's name makes.
TEST_F(HitsTest, ACoinShowsThePictureOfTheWeaponInUse) {
    QuietStart(1, false);
    StandingZombie({60, 160});
    StandingShot({70, 170}, kTagHeroShot);
    Frames(1);
    // The same number names the picture and is the worth of the coin, so the expected name is
    // built from the weapon manager and not written out.
    const std::string picture =
        "coin_" + std::to_string(HeroWeaponManager::CreateInstance()->GetWeaponEffect(0)) + ".png";
    // Made from the file name alone, as the measure for the dropped coins: an equal texture
    // pointer means they share the very same texture, not a copy of it.
    Sprite* byName = Sprite::create(picture);
    ASSERT_NE(byName, nullptr);
    const auto coins = ChildrenTagged(kTagCoin);
    ASSERT_EQ(coins.size(), 2u);
    for (Node* node : coins) {
        auto* coin = dynamic_cast<Sprite*>(node);
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->getPictureName(), picture);
        EXPECT_EQ(coin->getFrameName(), picture);
        EXPECT_EQ(coin->getTexture(), byName->getTexture());
        EXPECT_EQ(coin->getContentSize(), byName->getContentSize());
        EXPECT_EQ(coin->getAnchorPoint(), Point(0, 0));
    }
}

TEST_F(HitsTest, AKeyBubbleComesWithEachHundredthKill) {
    struct Case {
        int stage;
        double scoreBefore;
        bool bubble;
    };
    // The score is the one before the kill, so 99 becomes 100 and brings a bubble, while 100
    // becomes 101 and does not. Stage 8 has a step of 70 instead: 69 and 139 lead to 70 and 140,
    // and 99 leads to a plain 100 that pays nothing.
    const Case cases[] = {{1, 0, false},   {1, 98, false}, {1, 99, true},  {1, 199, true},
                          {1, 100, false}, {8, 69, true},  {8, 99, false}, {8, 139, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " score " << c.scoreBefore);
        Player p;
        p.stage = c.stage;
        QuietStart(p, false);
        Logic()->dScore = c.scoreBefore;
        StandingZombie({60, 160});
        StandingShot({70, 170}, kTagHeroShot);
        Frames(1);
        EXPECT_EQ(CountTagged(kTagKeyBubble), c.bubble ? 1u : 0u);
        NextCase();
    }
}

TEST_F(HitsTest, AKeySavesEveryRecordAndTheFirstKeyEverIsExplained) {
    Player p;
    p.coins = 777;
    Game* run = QuietStart(p, false);
    // Marks the key explanation as not yet given, so that this key counts as the first one.
    Helper()->GetGameHelperData().bFirstKey = false;
    // Starting a run may already have saved, so the count is taken here and later compared with,
    // not expected to be a fixed number.
    const std::size_t saves = host.callsOf("Encode_data").size();
    Logic()->dScore = 99;
    StandingZombie({60, 160});
    StandingShot({70, 170}, kTagHeroShot);
    Frames(1);
    ASSERT_EQ(CountTagged(kTagKeyBubble), 1u);
    // Saved at once (not when the bubble arrives): every record is written,
    // behind the frame; once that write is waited for, the disk holds what
    // the store holds.
    EXPECT_GT(host.callsOf("Encode_data").size(), saves);
    UserDefault* store = UserDefault::getInstance();
    ASSERT_TRUE(store->waitForWrite());
    // A second store opened on the same folder reads what was really written. It must come after
    // waitForWrite, or it could read the file before the write has landed.
    const UserDefault onDisk(std::filesystem::path(store->getFilePath()).parent_path().string());
    EXPECT_EQ(onDisk.keys(), store->keys());
    for (const std::string& key : store->keys())
        EXPECT_EQ(onDisk.getStringForKey(key), store->getStringForKey(key)) << key;
    EXPECT_TRUE(Helper()->GetGameHelperData().bFirstKey);
    // The page opens between 2.1 and 2.3 seconds after the key was won, so one look is taken on
    // each side of that moment.
    Seconds(2.1);
    EXPECT_FALSE(run->pStoryLayer->StoryPopupShow());
    Seconds(0.2);
    EXPECT_TRUE(run->pStoryLayer->StoryPopupShow());
    // The first page has to be closed here, since the check further down expects no page to be
    // showing after the second key.
    run->pStoryLayer->GameBack();

    // Keys that come close together (a skill storm) are saved once the
    // last save is five seconds old: the second key here comes 2.3 s after
    // the first and is saved within the next 3 s, not in the next 2 s; and
    // there is no second page.
    const std::size_t savesAfter = host.callsOf("Encode_data").size();
    Logic()->dScore = 199;
    StandingZombie({60, 160});
    StandingShot({70, 170}, kTagHeroShot);
    Frames(1);
    EXPECT_EQ(host.callsOf("Encode_data").size(), savesAfter);
    // Counted from the first save, this look is at about 4.3 seconds, still inside the five. The
    // next one, a second later, is at about 5.3 and must find the save made.
    Seconds(2);
    EXPECT_EQ(host.callsOf("Encode_data").size(), savesAfter);
    Seconds(1);
    EXPECT_GT(host.callsOf("Encode_data").size(), savesAfter);
    EXPECT_FALSE(run->pStoryLayer->StoryPopupShow());

    // A save still waiting when the run is left is made on the way out.
    Logic()->dScore = 299;
    StandingZombie({60, 160});
    StandingShot({70, 170}, kTagHeroShot);
    Frames(1);
    // Counted after the frame of the kill, so that a save found later can come only from leaving
    // the run. The previous save is less than five seconds old at this point, which is why this
    // key's save is still waiting.
    const std::size_t beforeLeaving = host.callsOf("Encode_data").size();
    Director::getInstance()->replaceScene(Scene::create());
    Frames(1);
    EXPECT_GT(host.callsOf("Encode_data").size(), beforeLeaving);
}

// The effects are heard only with the sound switch on; the kill sound only
// while the run goes on. What an effect sets the effects volume to tells
// which one played.
TEST_F(HitsTest, EffectsFollowTheSoundSwitch) {
    AudioEngine* audio = AudioEngine::getInstance();
    struct Case {
        bool soundOn, gameOver;
        float afterVolley, afterKill, afterRush;
    };
    // In each column 0.5 means silence, because it is the volume set before each step. The last
    // row shows that a finished run mutes the kill but not the volley.
    const Case cases[] = {{true, false, 0.1f, 0.7f, 1.0f},
                          {false, false, 0.5f, 0.5f, 0.5f},
                          {true, true, 0.1f, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.soundOn << " over " << c.gameOver);
        Player p;
        p.invest = 4; // a volley every second
        Game* run = QuietStart(p);
        // The sound switch is stored in bFbLike and is the wrong way round: true means the sound
        // is off.
        Helper()->GetGameHelperData().bFbLike = !c.soundOn;
        audio->setEffectsVolume(0.5f);
        Seconds(1.05);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.afterVolley);

        // Without this the next volley could play during the kill step and set the volume itself,
        // hiding what the kill did.
        run->unschedule(&Game::ShootGun);
        run->bGameOver = c.gameOver;
        audio->setEffectsVolume(0.5f);
        StandingZombie({60, 160});
        StandingShot({70, 170}, kTagHeroShot);
        Frames(1);
        EXPECT_EQ(Logic()->dScore, 1);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.afterKill);

        // The game-over flag is meant for the kill step alone, so the rush is started with the run
        // going on again in all three rows.
        run->bGameOver = false;
        audio->setEffectsVolume(0.5f);
        run->SetRushMode(0);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.afterRush);
        // The audio engine is a shared instance, so a volume left at 0.5 would carry over into
        // whatever runs next.
        audio->setEffectsVolume(1);
        NextCase();
    }
}

TEST_F(HitsTest, CoinsAndKeysAreCreditedWhenTheyArriveNotBefore) {
    Player p;
    p.weapon = 2; // coins worth 10
    p.coins = 500;
    p.keys = 3;
    Game* run = QuietStart(p, false);
    Logic()->dScore = 99;
    StandingZombie({60, 160});
    StandingShot({70, 170}, kTagHeroShot);
    Frames(1);
    ASSERT_EQ(CountTagged(kTagCoin), 2u);
    ASSERT_EQ(CountTagged(kTagKeyBubble), 1u);
    // The coins wait 0.3 and 0.25 s, then take 1.2 s to reach the counter;
    // the key waits 0.4 s and takes 1.6 s.
    Seconds(1.4);
    // At 1.4 seconds neither coin has landed, as they need 1.45 and 1.5. At 1.6 both have, which
    // gives 500 + 2 x 10 = 520. The key needs 2.0 seconds, so it is still missing at 1.6 and there
    // at 2.1.
    EXPECT_EQ(Money().nCoin, 500);
    EXPECT_EQ(Logic()->dRunCoin, 0);
    EXPECT_EQ(run->pCoinLabel->getString(), "500");
    Seconds(0.2);
    EXPECT_EQ(Money().nCoin, 520);
    EXPECT_EQ(Logic()->dRunCoin, 20);
    EXPECT_EQ(run->pCoinLabel->getString(), "520");
    EXPECT_EQ(Money().nKey, 3);
    Seconds(0.5);
    EXPECT_EQ(Money().nKey, 4);
    EXPECT_EQ(run->pKeyLabel->getString(), "4");
    EXPECT_EQ(CountTagged(kTagCoin) + CountTagged(kTagKeyBubble), 0u);
}

// A skill's kills pay many coins in the same frame: the counter shows them
// all by the end of that frame; while the run is paused (a window of the
// deck, a story page) there is no frame step, and it shows each at once.
TEST_F(HitsTest, TheCounterShowsEveryCoinByTheEndOfItsFrame) {
    Player p;
    p.coins = 500;
    Game* run = QuietStart(p, false);
    const int value = HeroWeaponManager::CreateInstance()->GetWeaponEffect(0);
    // Skips the flight: it makes a coin of the weapon's worth and reports it as arrived at once,
    // so many arrivals can fall between two frames.
    auto arrive = [run, value] {
        Sprite* coin = Sprite::create("coin_" + std::to_string(value) + ".png");
        coin->setTag(kTagCoin);
        run->addChild(coin);
        run->ObjctMoveFinished(coin);
    };
    for (int i = 0; i < 40; ++i)
        arrive();
    // The money itself is credited with each arrival. Only the label may lag behind, and it is
    // read after the frame.
    EXPECT_EQ(Money().nCoin, 500 + 40 * value);
    Frames(1);
    EXPECT_EQ(run->pCoinLabel->getString(), std::to_string(500 + 40 * value));
    run->GamePauseAll();
    // No frame is stepped after this arrival, so the label can be right only if the arrival itself
    // updates it.
    arrive();
    EXPECT_EQ(run->pCoinLabel->getString(), std::to_string(500 + 41 * value));
}

TEST_F(HitsTest, WeaponSixKillsTheBossWithTenHeroShots) {
    Player p;
    p.weapon = 6;
    Game* run = QuietStart(p, false);
    Sprite* boss = StandingBoss();
    // Kept because the kill switches the kind between 1 and 2 for the next boss.
    const int kind = Logic()->nBossKind;
    const Point centre = CentreOf(boss);
    for (int shot = 1; shot <= 9; ++shot) {
        probe.tapAt({centre.x, centre.y + 100});
        Frames(10);
    }
    // Lets the last missiles land. Nine hits are then on the count but none has been passed on as
    // a counted hit, and with this weapon a single counted hit is enough, so the tenth shot
    // decides.
    Seconds(1);
    EXPECT_EQ(run->nBossShotHits, 9);
    EXPECT_FALSE(run->bBossDying);
    probe.tapAt({centre.x, centre.y + 100});
    Seconds(1);
    EXPECT_TRUE(run->bBossDying);
    EXPECT_EQ(Logic()->nBossKind, kind == 1 ? 2 : 1);
    EXPECT_EQ(Logic()->dScore, 1);
    EXPECT_EQ(CountTagged(kTagKeyBubble), 1u);
    Seconds(1);
    EXPECT_FALSE(run->bBossOn);
    EXPECT_FALSE(run->bBossDying);
    EXPECT_EQ(CountTagged(kTagBoss) + CountTagged(kTagBossStruck), 0u);
}

TEST_F(HitsTest, TheBossCountsHitsByWhatStrikesIt) {
    struct Case {
        int shot;
        int frames; // one standing shot per frame for hero shots, one lasting otherwise
        int counted;
    };
    // Skill objects count once per boss, angel shots every 4th hit, hero
    // shots every 10th.
    const Case cases[] = {{kTagSkillObject, 30, 1},
                          {kTagAngelShot, 8, 2},
                          {kTagHeroShot, 10, 1},
                          {kTagHeroShot, 9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shot " << c.shot << " frames " << c.frames);
        Game* run = QuietStart(1, false); // weapon 0: seven counted hits kill
        Sprite* boss = StandingBoss();
        const Point at = CentreOf(boss);
        if (c.shot == kTagHeroShot) {
            // A hero shot is used up by its hit, so each frame needs a new one, and the list must
            // be empty at the end.
            for (int f = 0; f < c.frames; ++f) {
                StandingShot(at, c.shot);
                Frames(1);
            }
            EXPECT_TRUE(run->arShot.empty());
        } else {
            StandingShot(at, c.shot);
            Frames(c.frames);
            EXPECT_EQ(run->arShot.size(), 1u);
        }
        EXPECT_EQ(Logic()->nBossHit, c.counted);
        // The skill object leaves its mark in the boss's tag. Code that looks for a boss has to
        // accept both tags, as the counts in these tests do.
        EXPECT_EQ(boss->getTag(), c.shot == kTagSkillObject ? kTagBossStruck : kTagBoss);
        EXPECT_FALSE(run->bBossDying);
        NextCase();
    }
}

TEST_F(HitsTest, ABossKilledByASkillLeavesTheField) {
    Player p;
    p.weapon = 6; // one counted hit
    Game* run = QuietStart(p, false);
    // Held by reference because the run lets go of the boss when it leaves, and its parent is
    // checked after that.
    RefPtr<Sprite> boss = StandingBoss();
    Sprite* skill = StandingShot(CentreOf(boss), kTagSkillObject);
    Frames(1);
    EXPECT_TRUE(run->bBossDying);
    EXPECT_EQ(boss->getTag(), kTagBossStruck);
    // Taken out of both the scene and the shot list, so that the object cannot strike the boss
    // made at the end.
    skill->removeFromParent();
    run->arShot.clear();
    Seconds(1.1);
    EXPECT_EQ(boss->getParent(), nullptr);
    EXPECT_FALSE(run->pBoss);
    EXPECT_FALSE(run->bBossOn);
    EXPECT_EQ(CountTagged(kTagBoss) + CountTagged(kTagBossStruck), 0u);
    run->MakeBoss(0);
    EXPECT_EQ(CountTagged(kTagBoss) + CountTagged(kTagBossStruck), 1u);
}

TEST_F(HitsTest, ABossPays40CoinsAndAKey) {
    struct Case {
        bool event, doubleCoin;
        int shot;
        std::size_t coins;
    };
    // Unlike with zombies, an angel shot does not build on doubling here: the last row pays 40 x 5
    // = 200, not 400. An event again wins over doubling, with 40 x 3 = 120.
    const Case cases[] = {{false, false, kTagHeroShot, 40},
                          {false, true, kTagHeroShot, 80},
                          {true, true, kTagHeroShot, 120},
                          {false, true, kTagAngelShot, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "event " << c.event << " double " << c.doubleCoin);
        Player p;
        p.weapon = 6;
        p.event = c.event;
        Game* run = QuietStart(p, false);
        run->bDoubleCoin = c.doubleCoin;
        Sprite* boss = StandingBoss();
        // Sets the count to what the weapon needs beforehand. A single hero or angel shot is not a
        // counted hit by itself, but each strike checks the count, so this one brings the boss
        // down.
        Logic()->nBossHit = 1;
        StandingShot(CentreOf(boss), c.shot);
        Frames(1);
        ASSERT_TRUE(run->bBossDying);
        EXPECT_EQ(CountTagged(kTagCoin), c.coins);
        EXPECT_EQ(CountTagged(kTagKeyBubble), 1u);
        EXPECT_EQ(Logic()->dScore, c.event ? 0 : 1);
        NextCase();
    }
}

TEST_F(HitsTest, ABossOnARageStageChargesTheHouseWhenHit) {
    struct Case {
        int stage;
        bool charges;
    };
    for (const Case& c : {Case{3, true}, Case{9, true}, Case{7, false}, Case{1, false}}) {
        SCOPED_TRACE(c.stage);
        Player p;
        p.stage = c.stage;
        p.invest = 7;
        Game* run = QuietStart(p, false);
        // StandingBoss is not used here, as it would stop the boss's actions. The boss is struck
        // one frame after it appears.
        run->MakeBoss(0);
        Frames(1);
        Sprite* boss = run->pBoss.get();
        // Beans thrown at the house would cost health too and blur the sum below.
        run->unschedule(&Game::ThrowBossBean);
        StandingShot(CentreOf(boss), kTagHeroShot);
        Frames(1);
        const float hp = Invest()->GetHp();
        Seconds(1.3);
        // It rushes to the house (a shake or a step, then 1 s) ...
        EXPECT_EQ(boss->getPosition() == Point(130, 190), c.charges) << boss->getPositionX();
        // ... and strikes it five times, a second apart.
        Seconds(4.1);
        // A strike does double damage on stage 3 and triple on stage 9, so five strikes cost 10 or
        // 15 times fEnemyDamage. On the stages without a charge the house must lose nothing.
        const float times = c.stage == 3 ? 2 : 3;
        EXPECT_NEAR(hp - Invest()->GetHp(), c.charges ? 5 * run->fEnemyDamage * times : 0, 0.01);
        NextCase();
    }
}

TEST_F(HitsTest, AShotThroughTheHealItemHealsTheHouse) {
    struct Case {
        int shot;
        int weapon;
        float healed;
    };
    // The healing depends on the weapon: 50 becomes 53 with weapon 0 and 55 with weapon 2. A skill
    // object heals nothing and is not used up.
    for (const Case& c :
         {Case{kTagHeroShot, 0, 3}, Case{kTagHeroShot, 2, 5}, Case{kTagSkillObject, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "shot " << c.shot << " weapon " << c.weapon);
        Player p;
        p.weapon = c.weapon;
        Game* run = QuietStart(p, false);
        Invest()->fHp = 50;
        Sprite* shot = StandingShot(CentreOf(run->pHealArea), c.shot);
        Frames(1);
        EXPECT_NEAR(Invest()->GetHp(), 50 + c.healed, 0.001);
        EXPECT_EQ(InArShot(shot), c.shot != kTagHeroShot);
        NextCase();
    }
}

TEST_F(HitsTest, AShotThatTouchesSeveralThingsIsRemovedOnce) {
    Game* run = QuietStart(1, false);
    Invest()->fHp = 50;
    // An enemy in front of the heal item, and the boss there too.
    const Point heal = CentreOf(run->pHealArea);
    Sprite* boss = StandingBoss();
    boss->setPosition(heal.x - 40, heal.y - 60);
    Sprite* zombie = StandingZombie({heal.x - 20, heal.y - 28});
    // Stands clear of everything and comes before the other shot in the list. If the used shot
    // were removed once for each thing it touched, this one could be lost with it.
    Sprite* other = StandingShot({10, 500}, kTagHeroShot);
    Sprite* through = StandingShot(heal, kTagHeroShot);
    Frames(1);
    EXPECT_EQ(zombie->getTag(), kTagZombieDying);
    // The one shot does all its work in a single frame: it kills the zombie, counts on the boss
    // and heals the house before it goes.
    EXPECT_EQ(run->nBossShotHits, 1);
    EXPECT_GT(Invest()->GetHp(), 50);
    EXPECT_FALSE(InArShot(through));
    EXPECT_TRUE(InArShot(other));
    EXPECT_EQ(run->arShot.size(), 1u);
    EXPECT_EQ(other->getParent(), run);
}

TEST_F(HitsTest, ADyingEnemyTakesNoSecondShot) {
    Game* run = QuietStart(1, false);
    Sprite* zombie = StandingZombie({60, 160});
    StandingShot({70, 170}, kTagHeroShot);
    Frames(1);
    ASSERT_EQ(zombie->getTag(), kTagZombieDying);
    Sprite* second = StandingShot({70, 170}, kTagHeroShot);
    Frames(1);
    // A dying enemy is no target, so the shot is neither used up nor paid for.
    EXPECT_TRUE(InArShot(second));
    EXPECT_EQ(Logic()->dScore, 1);
    EXPECT_EQ(CountTagged(kTagCoin), 2u);
    // The dead leave the field once their death has played.
    Seconds(0.6);
    EXPECT_EQ(zombie->getParent(), nullptr);
    EXPECT_EQ(run->arZombie.size(), 0u);
}

TEST_F(HitsTest, EachSkillKillStylePlaysItsDeathThenLeaves) {
    struct Case {
        int style;
        double seconds; // until the enemy leaves
        bool puff;
    };
    const Case cases[] = {{0, 1.3, true},  {1, 0.7, true},  {2, 1.8, true},  {3, 1.5, true},
                          {4, 2.45, true}, {5, 0.5, false}, {6, 1.3, true},  {7, 2.3, true},
                          {8, 0.5, false}, {9, 0.5, false}, {10, 0.9, true}, {11, 0.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Game* run = QuietStart(1, false);
        run->nKillStyle = c.style;
        Sprite* zombie = StandingZombie({60, 160});
        StandingShot({70, 170}, kTagSkillObject);
        Frames(1);
        ASSERT_EQ(zombie->getTag(), kTagZombieDying);
        run->arShot.clear();
        // Stops two frames short of the expected end, then allows up to four more. For 0.5 seconds
        // that is 30 - 2 = 28 frames with the zombie still there, and gone by frame 32.
        Frames(static_cast<int>(c.seconds * 60) - 2);
        EXPECT_EQ(zombie->getParent(), run) << "left too early";
        bool puffed = false;
        for (int f = 0; f < 4 && zombie->getParent(); ++f) {
            // The puff is a child of the zombie, so it has to be looked for before each step,
            // while the zombie is still on the field.
            puffed = puffed || !zombie->getChildren().empty();
            Frames(1);
        }
        EXPECT_EQ(zombie->getParent(), nullptr) << "still there";
        EXPECT_EQ(puffed, c.puff);
        NextCase();
    }
}

} // namespace
} // namespace zx::game
