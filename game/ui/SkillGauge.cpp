// The play scene's god-skill loop on the centre button: the gauge fills,
// a full gauge opens the command window, a matching command becomes a skill
// ball, and a tap on the button casts the oldest ball.

#include <algorithm>
#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemImage.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/scenes/ParentScene.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"
#include "game/ui/MainBtnLayer.h"

namespace zx::game {
namespace {

const Color3B kGaugeColour{0, 255, 255};
constexpr int kDirectionDo = 7;
constexpr float kTickSeconds = 0.5f;

HeroSkillManager& Skills() {
    return *HeroSkillManager::CreateInstance();
}

GameHelperData& Settings() {
    return GameHelper::CreateInstance()->GetGameHelperData();
}

} // namespace

// Null means nothing was added. A finite effect takes itself off its parent when it ends, so a
// caller may tune the returned pointer at once but must not keep it.
ParticleSystem* MainBtnLayer::Sparkle(Node& node, const char* file, float scale) {
    ParticleSystem* effect = ParticleSystem::create(file);
    if (!effect)
        return nullptr;
    effect->setScale(scale);
    effect->setAutoRemoveOnFinish(true);
    // Its content size is 0: at the node's centre it is centred on it.
    const Size size = node.getContentSize();
    effect->setPosition(size.width / 2, size.height / 2);
    node.addChild(effect, 3);
    return effect;
}

void MainBtnLayer::CreateSkillGauge() {
    RefreshSkillBall(false);
    pSkillBar = Commons::CreateSprite("Skill_Bar.png");
    // With the anchor at the left edge, a growing x scale fills the bar from left to right instead
    // of from the middle.
    pSkillBar->setAnchorPoint({0, 0});
    pSkillBar->setPosition(
        pCenterBtn->getContentSize().width / 2 - pSkillBar->getContentSize().width / 2, 8);
    pSkillBar->setColor(kGaugeColour);
    pSkillBar->setScaleX(0);
    pCenterBtn->addChild(pSkillBar, 2);
    // The count lives in the manager, not in this layer, so a half-filled gauge left from before
    // starts again at 0, while one already marked ready keeps its count.
    if (!Skills().bSkillReady)
        Skills().nSkillGauge = 0;
    schedule(&MainBtnLayer::CheckSkill, kTickSeconds);
}

// Runs every half second and adds one point per call, so a maximum of 20 takes ten seconds to
// fill. It stands still while a window is open, the ball slots are full, the game has not started
// or is over, or a skill is running.
void MainBtnLayer::CheckSkill(float) {
    HeroSkillManager& skills = Skills();
    if (bWindowOpen || skills.bBallFull || !scene_.GetStartGameFlag() || skills.bSkillRunning ||
        scene_.IsGameOver())
        return;
    const int max = EnergyManager::CreateInstance()->GetNowSkillTime();
    // The call that reaches the maximum still returns from this block; the full-gauge steps wait
    // for the next call, which gives the last ScaleTo its half second.
    if (skills.nSkillGauge < max) {
        if (!skills.bSkillReady)
            skills.nSkillGauge = std::min(skills.nSkillGauge + 1, max);
        // The animation lasts exactly one tick, so the steps join into one smooth motion: at 5 of
        // 20 the bar heads for a quarter of its width. The cast matters, as integer division would
        // give 0 until the gauge is full.
        if (pSkillBar && max > 0)
            pSkillBar->runAction(
                ScaleTo::create(kTickSeconds, static_cast<float>(skills.nSkillGauge) / max, 1.0f));
        return;
    }
    // The count stays at the maximum while a command is pending, so this flag keeps a later tick
    // from starting the command over. AfterSkill and AfterSkill2 clear it.
    if (skills.bCommandInput)
        return;
    // The gauge has just become full.
    if (pSkillBar)
        pSkillBar->runAction(RepeatForever::create(Sequence::create(
            TintTo::create(0.3f, 200, 0, 0), TintTo::create(0.3f, 255, 255, 255))));
    skills.InitCommand();
    skills.bSkillReady = true;
    TouchCloseBtn2(nullptr);
    const int nowSkill = skills.GetHeroSkillData().nNowSkill;
    GameHelperData& settings = Settings();
    if (nowSkill > 0)
        settings.bFirstSkill = false;
    if (settings.bFirstSkill) {
        // The first full gauge of a player who knows only the first skill:
        // a page explains the command, and closing it opens the window.
        settings.bFirstSkill = false;
        // nowSkill cannot be above 0 here, because the flag was dropped for such players; a value
        // of 0 gives achievement "15" and story page 1.
        SocialManager::CreateInstance()->AchievementsClear(std::to_string(nowSkill + 15));
        scene_.CreateStory("skill", nowSkill + 1);
    } else {
        ShowCommandWindow();
    }
}

void MainBtnLayer::ShowCommandWindow() {
    bWindowOpen = true;
    SetMainRowEnabled(false);
    Sprite* window = Commons::CreateSprite("Cmd_bg.png");
    window->setAnchorPoint({0, 0});
    window->setPosition(0, 534);
    addChild(window, 1, kTagWindow);

    struct CommandButton {
        const char* normal;
        const char* pressed;
        int direction;
        float dx; // from the centre line
        float y;
    };
    // The tag of a button is the command itself: TouchCmdBtn passes 1 to 4 on to MakeCommand and
    // treats kDirectionDo as the end of the input.
    static constexpr CommandButton kButtons[] = {
        {"Cmd_Up.png", "Cmd_Up_t.png", 2, 0, 350},
        {"Cmd_Down.png", "Cmd_Down_t.png", 4, 0, 200},
        {"Cmd_Left.png", "Cmd_Left_t.png", 1, -90, 275},
        {"Cmd_Right.png", "Cmd_Right_t.png", 3, 90, 275},
        {"Cmd_Do.png", "Cmd_Do_t.png", kDirectionDo, 0, 100},
    };
    Menu* menu = Menu::create();
    for (const CommandButton& b : kButtons) {
        MenuItem* item =
            Commons::CreateMenuItem(b.normal, b.pressed, this, &MainBtnLayer::TouchCmdBtn);
        item->setAnchorPoint({0, 0});
        item->setTag(b.direction);
        // The anchor is the bottom-left corner, so half the width is taken off: a left button 60
        // wide lands at 160 - 30 - 90 = 40.
        item->setPosition(160 - item->getContentSize().width / 2 + b.dx, b.y);
        menu->addChild(item);
    }
    menu->setPosition(0, 40);
    window->addChild(menu, 1, kTagMainRow);
    window->runAction(EaseIn::create(MoveBy::create(1.0f, {0, -534}), 2));

    GameHelperData& settings = Settings();
    if (!settings.bSkillGuide) {
        settings.bSkillGuide = true;
        struct Hint {
            const char* picture;
            float y, firstWait, secondWait;
        };
        static constexpr Hint kHints[] = {
            {"No_1.png", 400, 1.0f, 0.5f},
            {"No_2.png", 250, 1.7f, 1.0f},
            {"No_3.png", 150, 2.4f, 1.5f},
        };
        for (const Hint& h : kHints) {
            Sprite* hint = Commons::CreateSprite(h.picture);
            hint->setAnchorPoint({0, 0});
            hint->setPosition(window->getContentSize().width / 2 - hint->getContentSize().width / 2,
                              h.y);
            hint->setOpacity(0);
            window->addChild(hint, 2);
            // Each showing takes two seconds. The first picture is seen from 1.0 to 3.0 s and
            // again from 3.5 to 5.5 s, the second from 1.7 and 4.7 s, the third from 2.4 and 5.9
            // s, so they come up in order both times.
            hint->runAction(Sequence::create(DelayTime::create(h.firstWait), FadeIn::create(1.0f),
                                             DelayTime::create(0.5f), FadeOut::create(0.5f),
                                             DelayTime::create(h.secondWait), FadeIn::create(1.0f),
                                             DelayTime::create(0.5f), FadeOut::create(0.5f)));
        }
    }
    // TouchCmdBtn undoes this pause with GameResumeAll once the command is judged, whether it
    // matched or not.
    scene_.GamePauseAll();
}

void MainBtnLayer::PlayCommandSound(const char* name) const {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setEffectsVolume(1);
    audio->playEffect(name);
}

void MainBtnLayer::TouchCmdBtn(Ref* sender) {
    PlayCommandSound("btn2.mp3");
    const auto* button = dynamic_cast<const Node*>(sender);
    if (!button)
        return;
    HeroSkillManager& skills = Skills();
    if (button->getTag() != kDirectionDo) {
        skills.MakeCommand(button->getTag());
        return;
    }
    TouchCloseBtn2(nullptr);
    const int id = skills.GetSkillCommandRight();
    if (id == -1) {
        PlayCommandSound("fail.mp3");
        scene_.ShowPopup("skill_fail");
        AfterSkill();
    } else {
        PlayCommandSound("change_flight.wav");
        skills.MakeSkill(id);
        RefreshSkillBall(true);
        AfterSkill();
        // With no slot left, CheckSkill stops filling until TryRunSkill spends a ball and clears
        // the flag.
        if (skills.IsFullSkill())
            skills.bBallFull = true;
    }
    scene_.GameResumeAll();
}

void MainBtnLayer::RefreshSkillBall(bool flower) {
    if (!pCenterBtn)
        return;
    HeroSkillManager& skills = Skills();
    // The balls are children of their holders, so removing the three holders clears the whole row
    // and a repeated call does not stack pictures.
    for (int tag : {kTagBall1, kTagBall2, kTagBall3})
        pCenterBtn->removeChildByTag(tag);

    const float buttonHeight = pCenterBtn->getContentSize().height;
    float x = 1.5f;
    const int tags[] = {kTagBall1, kTagBall2, kTagBall3};
    for (int slot = 1; slot <= 3; ++slot) {
        Sprite* holder = Commons::CreateSprite("Red_Bt_Empty.png");
        const Size size = holder->getContentSize();
        holder->setAnchorPoint({0, 0});
        holder->setPosition(x, buttonHeight - size.height - 12);
        pCenterBtn->addChild(holder, 0, tags[slot - 1]);
        x += size.width + 2;

        Sprite* ball = Commons::CreateSprite(skills.GetSkillBallImg(slot));
        if (slot == 1) {
            if (!skills.IsEmptySkill())
                Sparkle(*holder, "Flower.plist", 0.35f);
            CentreOn(*holder, *ball, {0, 0.25f}, 1);
            ball->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.5f, {0, -0.5f}), MoveBy::create(0.5f, {0, 0.5f}))));
        } else {
            ball->setAnchorPoint({0.5f, 0.5f});
            ball->setPosition(size.width / 2, size.height / 2);
            holder->addChild(ball, 1);
            ball->runAction(RepeatForever::create(RotateBy::create(10, 360)));
        }
    }
    if (flower) {
        if (ParticleSystem* effect = Sparkle(*pCenterBtn, "Flower.plist", 0.8f)) {
            // Emission ends after 0.7 s and the last particles live about as long again, so the
            // burst is gone after roughly 1.4 s and removes itself.
            effect->setDuration(0.7f);
            effect->setLife(0.7f);
        }
    }
}

void MainBtnLayer::StopSkillIncrease() {
    if (pSkillBar) {
        // The endless blink must stop before the colour is restored, or its next step would tint
        // the bar again.
        pSkillBar->stopAllActions();
        pSkillBar->setColor(kGaugeColour);
        pSkillBar->setScaleX(0);
    }
    if (!Skills().bSkillReady)
        Skills().nSkillGauge = 0;
}

void MainBtnLayer::AfterSkill() {
    HeroSkillManager& skills = Skills();
    // bSkillReady must be cleared before StopSkillIncrease, which keeps the count while it is set;
    // a full count left behind would open the command window again at the next tick.
    skills.bCommandInput = false;
    skills.bSkillReady = false;
    StopSkillIncrease();
    skills.bSkillRunning = false;
}

// A tap during a running skill is ignored, and without a target the ball is kept: UseSkill is
// reached only when a ball and a zombie are both there.
void MainBtnLayer::TryRunSkill(Ref*) {
    if (scene_.IsGameOver()) {
        scene_.ShowPopup("heal_mode");
        return;
    }
    HeroSkillManager& skills = Skills();
    if (skills.bSkillRunning)
        return;
    if (skills.IsEmptySkill()) {
        scene_.ShowPopup("judgment_no");
    } else if (scene_.IsZmobieHere()) {
        // The id is kept in a member because RunSkillReal needs it half a second later, when the
        // ball has already left the row.
        nRunSkillId = skills.UseSkill();
        RefreshSkillBall(false);
        skills.bBallFull = false;
        skills.bSkillRunning = true;
        RunSkillAni();
        // The half second matches the ball's 0.1 s fade-in plus 0.4 s flight, so the effect starts
        // as it arrives.
        scheduleOnce(&MainBtnLayer::RunSkillReal, 0.5f);
    } else {
        scene_.ShowPopup("no_zombie");
    }
}

void MainBtnLayer::RunSkillAni() {
    removeChildByTag(kTagCastBall);
    // Ids count from 0 and pictures from 1: id 0 loads Magic_Ball_1.png.
    Sprite* ball = Commons::CreateSprite("Magic_Ball_" + std::to_string(nRunSkillId + 1) + ".png");
    ball->setAnchorPoint({0, 0});
    ball->setPosition(130, 99);
    ball->setOpacity(0);
    addChild(ball, 2, kTagCastBall);
    ball->runAction(Sequence::create(FadeIn::create(0.1f), MoveTo::create(0.4f, {171, 480}),
                                     FadeOut::create(0.1f)));
    if (nRunSkillId <= 8) {
        Sparkle(*ball, "Phoenix.plist", 0.2f);
        ball->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.3f, {0, 10}), MoveBy::create(0.3f, {0, -10}))));
    }
}

void MainBtnLayer::RunSkillReal(float) {
    scene_.SkillShow(nRunSkillId);
}

// Ends a cast where AfterSkill ends a command: the gauge is left alone, so a count of 12 frozen
// during the cast goes on to 13.
void MainBtnLayer::AfterSkill2() {
    HeroSkillManager& skills = Skills();
    skills.bCommandInput = false;
    skills.bSkillReady = false;
    skills.bSkillRunning = false;
    removeChildByTag(kTagCastBall);
}

} // namespace zx::game
