/*
 * Builds and runs one play scene. The init method reads the chosen stage and the player's records,
 * sets the run's periods and damage, builds the overlay layers and the field, then starts the
 * timers or opens the story first. From there the timers of SetScheduler drive the run, while
 * GameControll counts the seconds in pLogic and tightens the pace. Pausing goes through
 * PauseField, which handles the layer and its figures one by one. GameHelper carries the flags and
 * layer pointers shared with other scenes, and onExit takes this scene's pointers back out.
 */
#include "game/play/Game.h"

#include <algorithm>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/display/Animate.h"
#include "engine/display/Animation.h"
#include "engine/display/AnimationCache.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/display/SpriteFrameCache.h"
#include "engine/display/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/play/GameLogicManager.h"
#include "game/play/RunRandom.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/scenes/StoryLayer.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"
#include "game/ui/MainBtnLayer.h"
#include "game/ui/TopLayer.h"

namespace zx::game {
namespace {

// Run parameters of a stage before hard-core mode.
struct StageRule {
    float monsterPeriod;
    float enemyDamage;
    float extraMonsterPeriod;
};

// The periods are in seconds, as they are handed to the scheduler. They must stay well above 0.2,
// because SetScheduler takes up to 0.2 off the monster period for its staggered timers.
StageRule RuleOfStage(int stage) {
    switch (stage) {
    case 3:
        return {3.5f, 2.5f, 0.7f};
    case 4:
        return {2.5f, 3.0f, 0.6f};
    case 7:
        return {3.0f, 2.0f, 0.8f};
    case 8:
        return {2.5f, 2.5f, 0.7f};
    default: // 1, 2, 5, 6, 9, 10 and anything else
        return {3.0f, 2.0f, 0.7f};
    }
}

bool IsOneSidedStage(int stage) {
    return stage == 3 || stage == 5 || stage == 6 || stage == 7 || stage == 8 || stage == 9;
}

// Hard-core mode shortens the periods and hardens the blows; the ramp's
// floors are lower too.
constexpr float kHardMonsterLess = 1.0f;
constexpr float kHardDamageMore = 8.0f;
constexpr float kHardExtraLess = 0.2f;
constexpr float kMonsterFloor = 0.5f;
constexpr float kMonsterFloorHard = 0.3f;
constexpr float kExtraFloor = 0.4f;
constexpr float kExtraFloorHard = 0.1f;

constexpr float kScreenWidth = 320;
constexpr float kScreenHeight = 534;

} // namespace

// --- creation ----------------------------------------------------------------------

Scene* Game::scene() {
    // Gives null when the layer cannot be made, so a caller has to check before running the scene.
    Scene* scene = Scene::create();
    Game* layer = create();
    if (!layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

Game* Game::create() {
    return createInitialised<Game>();
}

Game::Game() = default;

Game::~Game() {
    arZombie.clear();
    arShot.clear();
}

bool Game::init() {
    if (!Layer::init())
        return false;

    // 2. The run's layout from the stage.
    bBossRage = false;
    // Stages and the event run set these flags independently: stage 3 gives bBossRage and
    // bRightOnly, stage 7 adds bFastBoss, and dog mode on stage 1 gives bRightOnly alone.
    bRightOnly = false;
    bFastBoss = false;
    const int stage = SelectedStage();
    if (IsOneSidedStage(stage)) {
        bBossRage = true;
        bRightOnly = true;
        if (stage == 7)
            bFastBoss = true;
    }
    GameHelper* helper = GameHelper::CreateInstance();
    if (helper->bDogMode)
        bRightOnly = true;

    // 3. The play scene is the current one (the overlay layers ask).
    helper->nSceneKind = 0;

    // 4. Every other run field starts at its value from the class definition.

    // 5. How often a guest from another stage comes: every 20..49 zombies.
    nGuestEvery = TimeRandomMod(30) + 20;

    // 6. Periods and damage.
    const StageRule rule = RuleOfStage(stage);
    fMonsterPeriod = rule.monsterPeriod;
    fEnemyDamage = rule.enemyDamage;
    fExtraMonsterPeriod = rule.extraMonsterPeriod;
    // Applied on top of the stage's rule. Stage 3 goes from 3.5, 2.5 and 0.7 to a period of 2.5,
    // damage of 10.5 and an extra period of 0.5.
    if (IsHardCore()) {
        fMonsterPeriod -= kHardMonsterLess;
        fEnemyDamage += kHardDamageMore;
        fExtraMonsterPeriod -= kHardExtraLess;
    }

    // 7. A skill charged in an earlier run does not carry over.
    HeroSkillManager* skills = HeroSkillManager::CreateInstance();
    skills->bCommandInput = false;
    skills->bSkillReady = false;
    skills->bSkillRunning = false;

    // 8. Input.
    setKeypadEnabled(true);
    setTouchEnabled(true);

    // 9, 10.
    Commons::LogEvent("GAME_SCENE", "-");
    helper->IncreaseGamePlayCount();

    // 11.
    pLogic = GameLogicManager::CreateInstance();
    pLogic->InitManager();

    // 12. arZombie and arShot are members, empty.

    // 13. The overlay layers, then the field.
    CreateTopLayer();
    CreateStoryLayer();
    CreateMainBtnLayer();
    CreateBg();
    MakeHero();
    CoinCounter();
    MakeJwery();
    CreateLastHuman();
    MakeHp();
    MakeHeal();
    PreloadRunPictures();

    // 14.
    SocialManager* social = SocialManager::CreateInstance();
    social->ScreenCapture();
    const MoneyData& money = MoneyManager::CreateInstance()->GetMoneyData();
    social->RecordScore(Commons::DoubleToString(money.nCoin), "G");

    // 15. A player's very first run opens on the god's story; the run starts
    // when the page closes.
    const int weapon = HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon;
    const int skill = HeroSkillManager::CreateInstance()->GetHeroSkillData().nNowSkill;
    const int invest = InvestManager::CreateInstance()->GetInvestData().nNowInvest;
    // A first run is recognised from the records themselves: no coins, weapon 0, skill 0 and
    // invest 1 together. No timer is scheduled on this path, so the field stands still until
    // FirstStart calls SetScheduler.
    if (money.nCoin <= 0 && weapon == 0 && skill == 0 && invest == 1) {
        social->AchievementsClear(Commons::IntToString(weapon + 1));
        CreateStory("god", weapon + 1);
    } else {
        SetScheduler();
    }
    return true;
}

// --- what the run reads from the records ---------------------------------------------

int Game::SelectedStage() {
    return StageManager::CreateInstance()->GetStageData().nSelectStage;
}

// The record's number is forced into 1 to 7, so a stored 0 counts as 1 and a stored 9 as 7.
int Game::InvestNumber() {
    return std::clamp(InvestManager::CreateInstance()->GetInvestData().nNowInvest, 1, 7);
}

int Game::WeaponNumber() {
    const HeroWeaponData& weapons = HeroWeaponManager::CreateInstance()->GetHeroWeaponData();
    // An empty list gives a last index of -1, which is raised to 0 below because std::clamp needs
    // its lower bound not to exceed the upper one. The result is then 0, so a caller that indexes
    // the list must still know that it has an entry.
    const int last = static_cast<int>(weapons.arWeaponList->count()) - 1;
    return std::clamp(weapons.nNowWeapon, 0, std::max(last, 0));
}

bool Game::IsHardCore() {
    // The mode is on at exactly 5000 and off at 4999 or 5001. It is read afresh on each call, so
    // GameControll picks its floors by the value at that moment, while the changes init made to
    // the periods stay as they were.
    return MoneyManager::CreateInstance()->GetMoneyData().nCash == 5000;
}

bool Game::IsEventRun() {
    return GameHelper::CreateInstance()->bDogMode;
}

// --- overlay layers ------------------------------------------------------------------

void Game::CreateTopLayer() {
    // The top bar's decks are not seen in a run; its heartbeat is what counts.
    TopLayer* top = TopLayer::create(*this);
    if (!top)
        return;
    top->setAnchorPoint(Point(0, 0));
    top->setPosition(0, 534);
    top->setVisible(false);
    addChild(top, 3);
    pTopLayer = top;
    // The helper's pointer lets code outside this scene reach the layer, so onExit has to clear it
    // before the layer goes. When the layer cannot be made, both pointers are left as they were.
    GameHelper::CreateInstance()->pTopLayer = top;
}

void Game::CreateStoryLayer() {
    StoryLayer* story = StoryLayer::create(*this);
    if (!story)
        return;
    story->setPosition(0, 0);
    // At 11 the story covers the button deck at 10, and both lie over the counters at 8.
    addChild(story, 11);
    pStoryLayer = story;
    GameHelper::CreateInstance()->pStoryLayer = story;
}

void Game::CreateMainBtnLayer() {
    MainBtnLayer* deck = MainBtnLayer::create(*this);
    if (!deck) {
        ZX_LOGE("play scene: the main button deck cannot be made");
        return;
    }
    deck->setPosition(0, 0);
    addChild(deck, 10, kTagMainBtnLayer);
}

MainBtnLayer* Game::Deck() const {
    // The deck is found by its tag and no pointer to it is kept, so this gives null when the deck
    // could not be made. The callers here test for that and then do nothing.
    return getChildByTag<MainBtnLayer>(kTagMainBtnLayer);
}

void Game::CreateStory(const std::string& text, int kind) {
    if (pStoryLayer)
        pStoryLayer->CreateStory(text, kind);
}

void Game::CloseMainBtn() {
    if (MainBtnLayer* deck = Deck())
        deck->TouchCloseBtn(nullptr);
}

void Game::ReleseBuyBusy() {
    if (MainBtnLayer* deck = Deck())
        deck->bShopBusy = false;
}

void Game::ShowCommandWindow() {
    if (MainBtnLayer* deck = Deck())
        deck->ShowCommandWindow();
}

void Game::ShowPopup(const std::string& text) {
    popups_.ShowPopup(text);
}

void Game::AndroidGamePopup() {
    popups_.AndroidGamePopup();
}

void Game::OpenPause() {
    if (pStoryLayer)
        pStoryLayer->GoPause(0);
}

void Game::GamePause() {
    OpenPause();
}

// --- the background ------------------------------------------------------------------

void Game::CreateBg() {
    pBgRoot = MakeSprite("Bg_Blank.png");
    pBgRoot->setPosition(0, 0);
    addChild(pBgRoot);
    // Pictures added to root are drawn with it, behind the figures and counters, whatever their
    // own z is. Pieces that must stand in front of the field, such as the river of stage 2 or the
    // house of stage 1, are added to the layer itself at 8 or 9.
    Sprite* root = pBgRoot.get();
    const Size rootSize = root->getContentSize();

    auto add = [](Node* parent, const std::string& picture, Point at, int z) {
        Sprite* sprite = MakeSprite(picture);
        sprite->setPosition(at);
        parent->addChild(sprite, z);
        return sprite;
    };
    // Anchored at the lower left, centred horizontally at the top of the root.
    auto topCentred = [&](const std::string& picture) {
        Sprite* sprite = MakeSprite(picture);
        const Size size = sprite->getContentSize();
        sprite->setPosition(rootSize.width / 2 - size.width / 2, rootSize.height - size.height);
        root->addChild(sprite, 0);
        return sprite;
    };
    // Two cloud strips at the top of their parent scrolling left forever,
    // the second one strip-width to the right of the first.
    auto cloudStrips = [](Node* parent, const std::string& picture) {
        Sprite* a = MakeSprite(picture);
        const Size size = a->getContentSize();
        const float y = parent->getContentSize().height - size.height;
        // The two strips stay side by side. With a width of 320 the first runs from 0 to -320 in
        // 30 seconds, jumps to 320 and is back at 0 after 60. The second runs from 320 to -320 in
        // those 60 seconds and then jumps back. At 30 seconds the second is at 0 just as the first
        // lands at 320, so no gap shows, provided the strip is at least as wide as the screen.
        a->setPosition(0, y);
        a->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(30, Point(-size.width, 0)), Place::create(Point(size.width, y)),
            MoveBy::create(30, Point(-size.width, 0)))));
        parent->addChild(a, 2);
        Sprite* b = MakeSprite(picture);
        b->setPosition(size.width, y);
        b->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(60, Point(-2 * size.width, 0)), Place::create(Point(size.width, y)))));
        parent->addChild(b, 2);
    };
    auto animated = [this](Sprite* sprite, const std::string& prefix,
                           const std::vector<int>& frames, float delay) {
        // Frame numbers become file names, so the prefix "Fallwater" with 1, 2, 3, 2 gives
        // Fallwater1.png, Fallwater2.png, Fallwater3.png and Fallwater2.png. Repeating the middle
        // frame makes the loop run forwards and back without a jump from 3 to 1.
        std::vector<std::string> pictures;
        for (int n : frames)
            pictures.push_back(prefix + std::to_string(n) + ".png");
        sprite->runAction(Frames(pictures, delay, true));
    };

    switch (SelectedStage()) {
    case 2: {
        topCentred("Bg_DarkSky.png");
        animated(topCentred("Bg_DarkSky_Star1.png"), "Bg_DarkSky_Star", {1, 2, 3, 2}, 0.2f);
        topCentred("Bg_Bridge.png");
        Sprite* river = MakeSprite("Bg_river.png");
        river->setPosition(rootSize.width / 2 - river->getContentSize().width / 2, 0);
        addChild(river, 8);
        break;
    }
    case 3: {
        Sprite* canyon = add(root, "Bg_New1_1.png", {0, 0}, 0);
        animated(add(canyon, "Fallwater1.png", {225, 327}, 0), "Fallwater", {1, 2, 3, 2}, 0.2f);
        break;
    }
    case 4: {
        Sprite* dusk = add(root, "BG_5.png", {0, 0}, 0);
        Sprite* stars = MakeSprite("BG_Star_1.png");
        const Size size = stars->getContentSize();
        stars->setPosition(160 - size.width / 2, kScreenHeight - size.height);
        dusk->addChild(stars, 0);
        animated(stars, "BG_Star_", {1, 2, 3, 2}, 0.3f);
        break;
    }
    case 5: {
        Sprite* swamp = add(root, "BG_5_Up.png", {0, 0}, 0);
        add(swamp, "BG_5_Down.png", {0, 0}, 8);
        break;
    }
    case 6:
        add(root, "Stage6_Bg.png", {0, 0}, 0);
        break;
    case 7:
        add(root, "Stage7_bg.png", {0, 0}, 0);
        break;
    case 9:
        add(root, "Stage9_Bg.png", {0, 0}, 0);
        break;
    case 8: {
        Sprite* sky = topCentred("S8_Bg_Up.png");
        cloudStrips(sky, "S8_Bg_Up_Cloud.png");
        add(root, "S8_Bg_Middle.png", {0, 0}, 0);
        add(this, "S8_Bg_Down.png", {0, 0}, 9);
        break;
    }
    default: // stage 1 and any stage without its own pictures
        add(root, "Bg_Sky.png", {0, 0}, 0);
        cloudStrips(root, "Bg_Sky_Flowcloud.png");
        add(root, "Bg_House.png", {0, 270}, 4);
        add(root, "Bg_Ground.png", {0, 0}, 3);
        add(this, "Bg_Gr_House.png", {0, -13}, 9);
        break;
    }

    Sprite* cloud = MakeSprite("Bg_Sky_Godcloud.png");
    cloud->setPosition(160 - cloud->getContentSize().width / 2, 415);
    cloud->runAction(Sway(-10, 0, 1));
    addChild(cloud, 3);

    pFlash = MakeSprite("bg_white.png");
    pFlash->setPosition(0, 0);
    // Added fully transparent, so the white picture covers the field and the counters only once
    // something raises its opacity.
    pFlash->setOpacity(0);
    addChild(pFlash, 10);
}

// --- counters ------------------------------------------------------------------------

void Game::CoinCounter() {
    const std::string font2 = Commons::GetStringFromKey("font_name2", "Thonburi");
    // A bar along the top with an icon bobbing on it and a label at x 25.
    auto bar = [this](const std::string& picture, float x) {
        Sprite* sprite = MakeSprite(picture);
        sprite->setPosition(x, kScreenHeight - sprite->getContentSize().height - 5);
        addChild(sprite, 8);
        return sprite;
    };
    auto icon = [](Sprite* onBar, const std::string& picture, float x, float scale) {
        Sprite* sprite = MakeSprite(picture);
        sprite->setScale(scale);
        const float h = onBar->getContentSize().height;
        // The scale is set before this, and the height is multiplied by it, because the content
        // size ignores the scale. A picture 40 high at 0.6 on a bar 30 high sits at 15 - 12 = 3.
        sprite->setPosition(x, h / 2 - sprite->getContentSize().height * scale / 2);
        sprite->runAction(Sway(0, -1, 1));
        onBar->addChild(sprite);
    };
    auto label = [](Sprite* onBar, const std::string& text, const std::string& font, float size,
                    Color3B color) {
        Label* l = Commons::CreateLabel(text, font, size);
        l->setAnchorPoint(Point(0, 0));
        l->setColor(color);
        l->setPosition(25, onBar->getContentSize().height / 2 - l->getContentSize().height / 2);
        onBar->addChild(l, 8);
        return l;
    };

    const MoneyData& money = MoneyManager::CreateInstance()->GetMoneyData();

    Sprite* coinBar = bar("Wt_GoldBar.png", 3);
    icon(coinBar, "Money_pocket.png", 3, 0.6f);
    pCoinLabel = label(coinBar, Commons::FormatWithCommas(money.nCoin), font2, 23, {0, 0, 0});
    FitCounterLabel(*pCoinLabel, *coinBar, 25);

    Sprite* killBar =
        bar("Wt_Zombie_Bar.png", coinBar->getPositionX() + coinBar->getContentSize().width + 2);
    icon(killBar, "Wt_Zombieface.png", 4, 1.0f);
    // In an event run this bar shows a blinking text in place of the score. UpdateCounter tests
    // the same condition and leaves the label alone, otherwise the first change of score would
    // overwrite the text.
    if (IsEventRun()) {
        pScoreLabel = label(killBar, Commons::GetStringFromKey("gold_triple", "gold_triple"),
                            Commons::GetStringFromKey("font_name", "Thonburi"), 10, {0, 20, 0});
        pScoreLabel->runAction(RepeatForever::create(
            Sequence::create(FadeOut::create(0.2f), FadeIn::create(0.5f), DelayTime::create(2))));
    } else {
        pScoreLabel =
            label(killBar, Commons::DoubleToString(pLogic->dScore), font2, 18, {0, 20, 0});
        FitCounterLabel(*pScoreLabel, *killBar, 25);
    }

    Sprite* keyBar = bar("Wt_Key_Bar.png", 0);
    // The bar is made at 0 first because its width is known only once the picture is loaded; then
    // it is moved to end 3 points before the right edge.
    keyBar->setPositionX(kScreenWidth - keyBar->getContentSize().width - 3);
    icon(keyBar, "Key.png", 7, 0.6f);
    pKeyLabel = label(keyBar, Commons::IntToString(money.nKey), font2, 18, {0, 0, 20});
    FitCounterLabel(*pKeyLabel, *keyBar, 25);

    pWaveLabel = Commons::CreateLabel("WAVE " + Commons::IntToString(nWave), font2, 45);
    pWaveLabel->setAnchorPoint(Point(0, 0));
    const int stage = SelectedStage();
    pWaveLabel->setColor(stage == 2 || stage == 4 ? Color3B(255, 240, 240) : Color3B(100, 0, 0));
    pWaveLabel->setPosition(160 - pWaveLabel->getContentSize().width / 2, 385);
    // Built invisible, so that announcing a wave needs just a new text and a change of opacity.
    pWaveLabel->setOpacity(0);
    addChild(pWaveLabel, 8);

    // Remembers what the labels show now. Without this the first UpdateCounter could lay them out
    // again for nothing, or miss a change that happens to equal the old remembered value.
    shownCoin_ = money.nCoin;
    shownScore_ = pLogic->dScore;
    shownKey_ = money.nKey;
}

void Game::UpdateCounter() {
    // Covers a call made before CoinCounter has built the labels. After that, each label is
    // touched only when its value differs from the one last shown, which saves rebuilding text on
    // calls where nothing changed.
    if (!pCoinLabel)
        return;
    const MoneyData& money = MoneyManager::CreateInstance()->GetMoneyData();
    if (money.nCoin != shownCoin_) {
        shownCoin_ = money.nCoin;
        RunCounterText(pCoinLabel, Commons::FormatWithCommas(money.nCoin));
    }
    if (!IsEventRun() && pLogic->dScore != shownScore_) {
        shownScore_ = pLogic->dScore;
        RunCounterText(pScoreLabel, Commons::DoubleToString(pLogic->dScore));
    }
    if (money.nKey != shownKey_) {
        shownKey_ = money.nKey;
        RunCounterText(pKeyLabel, Commons::IntToString(money.nKey));
    }
}

void Game::RunCounterText(Label* label, const std::string& text) {
    // The text goes in first, since the fit is measured from the label's new width. The 25 must
    // match the x used in CoinCounter, or the label would jump at its first change.
    label->setString(text);
    if (const Node* bar = label->getParent())
        FitCounterLabel(*label, *bar, 25);
}

// --- timers and the ramp ---------------------------------------------------------------

void Game::SetScheduler() {
    // Both init and FirstStart can lead here; the flag makes a second call harmless, where it
    // would otherwise reset timers and bBossOn in the middle of a run.
    if (bStarted)
        return;
    bStarted = true;
    const int stage = SelectedStage();
    schedule(&Game::updateGame, 0);
    schedule(&Game::GameControll, 1.0f);
    // Three spawn timers run slightly out of step, so their monsters do not all come at once. On
    // stage 1 they fire every 3.0, 2.9 and 2.8 seconds.
    schedule(&Game::MakeMonster2, fMonsterPeriod);
    schedule(&Game::MakeMonster, fMonsterPeriod - 0.1f);
    schedule(&Game::MakeMonster3, fMonsterPeriod - 0.2f);
    schedule(&Game::MakeMonster4, fExtraMonsterPeriod);
    // MakeDog is overloaded, and the cast picks the version that takes the timer's float.
    schedule(static_cast<void (Game::*)(float)>(&Game::MakeDog), 8.0f);
    schedule(&Game::MakeDog2, 5.0f);
    // On stage 8 no boss timer is set at all. Elsewhere the timer fires every 25 seconds, or every
    // 15 with bFastBoss.
    if (stage != 8)
        schedule(&Game::MakeBoss, bFastBoss ? 15.0f : 25.0f);
    schedule(&Game::ShootGun, 0.5f);
    schedule(&Game::SetRushMode, stage == 4 ? 50.0f : stage == 8 ? 40.0f : 60.0f);
    schedule(&Game::SetDogMode, 45.0f);
    scheduleOnce(&Game::ShowHealGuide, 4.0f);
    bBossOn = false;
}

void Game::FirstStart() {
    SetScheduler();
}

void Game::GameControll(float) {
    GameHelper* helper = GameHelper::CreateInstance();
    if (InvestManager::CreateInstance()->GetInvestData().nNowInvest > 2 && !helper->bReviewShown &&
        !helper->GetGameHelperData().bReview)
        helper->bReviewShown = true;
    if (bGameOver)
        return;
    // Counted once per second by the timer set in SetScheduler. Seconds spent paused or after the
    // end of the run are not counted, so the ramp below follows time actually played.
    const int seconds = ++pLogic->nPlaySec;
    const bool hard = IsHardCore();
    if (seconds > 1 && seconds % 20 == 0) {
        // Every 20 seconds takes off 0.1, so stage 1 falls from 3.0 to the floor of 0.5 after
        // about 500 seconds. The floor also keeps the third timer's period positive: even in
        // hard-core mode it is 0.3 - 0.2 = 0.1. The damage added below has no upper limit.
        fMonsterPeriod = std::max(fMonsterPeriod - 0.1f, hard ? kMonsterFloorHard : kMonsterFloor);
        // Unschedule first: a timer scheduled anew counts from zero.
        unschedule(&Game::MakeMonster2);
        unschedule(&Game::MakeMonster);
        unschedule(&Game::MakeMonster3);
        schedule(&Game::MakeMonster2, fMonsterPeriod);
        schedule(&Game::MakeMonster, fMonsterPeriod - 0.1f);
        schedule(&Game::MakeMonster3, fMonsterPeriod - 0.2f);
        fEnemyDamage += 0.1f;
    }
    if (seconds > 1 && seconds % 60 == 0) {
        // At full minutes this runs in addition to the 20-second step. On stage 1 the extra period
        // goes from 0.7 to 0.4 in six minutes and then stays there.
        fExtraMonsterPeriod =
            std::max(fExtraMonsterPeriod - 0.05f, hard ? kExtraFloorHard : kExtraFloor);
        unschedule(&Game::MakeMonster4);
        schedule(&Game::MakeMonster4, fExtraMonsterPeriod);
    }
}

bool Game::IsZmobieHere() const {
    const std::size_t need = SelectedStage() == 7 ? 1 : 3;
    // The comparison is strict, so stage 7 needs at least two enemies in the list and the other
    // stages at least four.
    return arZombie.size() > need;
}

// --- pause, resume, the back key, leaving ------------------------------------------------

void Game::PauseNode(Node* node, bool pause) {
    if (!node)
        return;
    if (pause)
        node->pauseSchedulerAndActions();
    else
        node->resumeSchedulerAndActions();
}

void Game::PauseField(bool pause) {
    // Pausing the layer stops its own timers, including the spawns and the second counter. The
    // figures, enemies and shots have actions of their own and are therefore handled one by one;
    // PauseNode skips those that do not exist. Anything new that moves on the field has to be
    // added here, or it will go on moving during a pause.
    PauseNode(this, pause);
    for (Node* figure :
         {static_cast<Node*>(pGod.get()), static_cast<Node*>(pMan.get()),
          static_cast<Node*>(pWoman.get()), static_cast<Node*>(pManGun.get()),
          static_cast<Node*>(pWomanGun.get()), static_cast<Node*>(pMagicCircle.get())})
        PauseNode(figure, pause);
    PauseNode(pBoss, pause);
    PauseNode(pBgRoot, pause);
    for (const auto& enemy : arZombie)
        PauseNode(enemy, pause);
    for (const auto& shot : arShot)
        PauseNode(shot, pause);
    if (bHealAngelOn && pHealAngel) {
        PauseNode(pHealAngel, pause);
        PauseNode(pHealAngel->getChildByTag(kTagAngelPicture), pause);
    }
    if (bAttackAngelOn && pAttackAngel) {
        PauseNode(pAttackAngel, pause);
        PauseNode(pAttackAngel->getChildByTag(kTagAngelPicture), pause);
    }
    // Heal mode's frozen field stays frozen through a pause and resume.
    if (!pause && bFieldStopped)
        HoldStoppedField(true);
}

void Game::GamePauseAll() {
    bPaused = true;
    PauseField(true);
}

void Game::GameResumeAll() {
    // Besides the field, this clears bResultShown and makes the magic ready again, so it is more
    // than the reverse of GamePauseAll.
    bPaused = false;
    bResultShown = false;
    PauseField(false);
    pLogic->bMagicReady = true;
}

void Game::keyBackClicked() {
    GameHelper* helper = GameHelper::CreateInstance();
    // One press closes one thing, tried in this order: the pause panel, a popup, then the menu
    // window. With none of them open, the press opens the pause panel.
    if (helper->bPauseOpen) {
        if (pStoryLayer)
            pStoryLayer->PauseRight(nullptr);
        return;
    }
    if (helper->bPopupOpen) {
        if (pStoryLayer && pStoryLayer->StoryPopupShow()) {
            pStoryLayer->GameBack();
        } else if (bStopWatchOpen) {
            removeChildByTag(kTagStopWatchPopup);
            bStopWatchOpen = false;
        } else {
            popups_.CloseFromBackKey();
        }
        // Cleared here for all three kinds of popup, so that the next press is not taken for a
        // popup that has already gone.
        helper->bPopupOpen = false;
        return;
    }
    if (helper->bMenuOpen) {
        // The window slides out; the slide itself resumes nothing.
        if (MainBtnLayer* deck = Deck())
            deck->TouchCloseBtn(nullptr);
        if (bPaused)
            GameResumeAll();
        return;
    }
    GamePause();
}

void Game::onExit() {
    // A save put off by the last key bubble is made before the run goes.
    if (savePending_) {
        unschedule(&Game::SaveRecordsNow);
        SaveRecordsNow(0);
    }
    removeAllChildren();
    GameHelper* helper = GameHelper::CreateInstance();
    // Compared before clearing, because the next scene may already have registered its own layer;
    // clearing without the test would wipe that pointer.
    if (helper->pTopLayer == pTopLayer)
        helper->pTopLayer = nullptr;
    if (helper->pStoryLayer == pStoryLayer)
        helper->pStoryLayer = nullptr;
    pTopLayer = nullptr;
    pStoryLayer = nullptr;
    Layer::onExit();
    // The caches are purged last: pictures still held by the children would count as used and stay
    // in memory.
    TextureCache::getInstance()->removeUnusedTextures();
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    AnimationCache::getInstance()->removeUnusedAnimations();
}

// --- sound -------------------------------------------------------------------------------

bool Game::SoundOn() {
    // Sound is on while bFbLike is false; despite its name, the field acts here as the mute
    // switch.
    return !GameHelper::CreateInstance()->GetGameHelperData().bFbLike;
}

void Game::PlaySound(const std::string& name, float volume) {
    if (SoundOn())
        PlaySoundAlways(name, volume);
}

void Game::PlaySoundAlways(const std::string& name, float volume) {
    AudioEngine* audio = AudioEngine::getInstance();
    // The volume belongs to the audio engine and not to the single effect, so it has to be set
    // before each effect is started.
    audio->setEffectsVolume(volume);
    audio->playEffect(name);
}

// --- building blocks -----------------------------------------------------------------------

Sprite* Game::MakeSprite(const std::string& picture) {
    Sprite* sprite = Commons::CreateSprite(picture);
    // The positions in this code are worked out for a lower-left anchor. A sprite made by another
    // route would sit off by its own anchor.
    sprite->setAnchorPoint(Point(0, 0));
    return sprite;
}

Animation* Game::CachedAnimation(const std::vector<std::string>& pictures, float delay) {
    // The key joins the delay and the names, so 0.2 with a.png and b.png becomes
    // "0.200000|a.png|b.png". The same pictures in another order or at another speed get an entry
    // of their own. The map holds the reference, and the pointer returned is borrowed from it.
    std::string key = std::to_string(delay);
    for (const std::string& picture : pictures)
        key += "|" + picture;
    RefPtr<Animation>& animation = animations_[key];
    if (!animation) {
        animation = Animation::create();
        for (const std::string& picture : pictures)
            animation->addSpriteFrameWithFileName(picture);
        animation->setDelayPerUnit(delay);
    }
    return animation.get();
}

ActionInterval* Game::Frames(const std::vector<std::string>& pictures, float delay, bool forever) {
    // Makes a new animation on each call, unlike CachedAnimation. With forever the result never
    // finishes, so it must not be placed in a sequence with steps after it.
    Animation* animation = Animation::create();
    for (const std::string& picture : pictures)
        animation->addSpriteFrameWithFileName(picture);
    animation->setDelayPerUnit(delay);
    Animate* animate = Animate::create(animation);
    if (!forever)
        return animate;
    return RepeatForever::create(animate);
}

ActionInterval* Game::Sway(float dx, float dy, float duration) {
    // The way back is the exact opposite of the way out, so the node returns to its place each
    // cycle. Sway(-10, 0, 1) in CreateBg moves the cloud 10 points left in one second and back in
    // the next.
    return RepeatForever::create(Sequence::create(MoveBy::create(duration, Point(dx, dy)),
                                                  MoveBy::create(duration, Point(-dx, -dy))));
}

ActionInterval* Game::Blink() {
    // One round takes two seconds: half a second out, half a second in and one second fully
    // visible.
    return RepeatForever::create(
        Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f), DelayTime::create(1)));
}

FiniteTimeAction* Game::Call(void (Game::*method)(Node*)) {
    // The method is called on this scene and is given the node that runs the action, so one method
    // can serve many figures.
    return CallFuncN::create(this, method);
}

} // namespace zx::game
