// The title scene: the stage map, buying stages and starting a run.
#include "game/scenes/Intro.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/display/Label.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/ButtonSound.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/app/Motion.h"
#include "game/play/Game.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/records/StageItem.h"
#include "game/scenes/StoryLayer.h"
#include "game/services/AdManager.h"
#include "game/services/GameHelper.h"
#include "game/ui/MainBtnLayer.h"
#include "game/ui/ScrollButtonLayer.h"
#include "game/ui/ScrollLayer.h"

namespace zx::game {
namespace {

constexpr float kCardGap = 5;
constexpr float kCardsY = 3;
constexpr Point kStripPosition{5, 130};
constexpr Size kStripView{310, 262};
// The focused card's left edge shows this far into the view.
constexpr float kFocusInset = 63;
// With this many keys and the Cloud Keep still locked, every map build
// points the player at it.
constexpr int kKeyGuideKeys = 15;
constexpr int kKeyGuideStage = 8;
constexpr float kCardNameY = 198;
// The raise of the card's picture, tape and cover above its centre.
constexpr Point kPictureRaise{0, 7};

GameHelper& Helper() {
    return *GameHelper::CreateInstance();
}

StageData& Stages() {
    return StageManager::CreateInstance()->GetStageData();
}

std::string Font(const char* key) {
    return Commons::GetStringFromKey(key, "Thonburi");
}

std::string Id(int stageId) {
    return Commons::IntToString(stageId);
}

// The stages the map shows, in list order: the first entry of each stage the
// game knows. A damaged or foreign save may repeat a stage (two cards with
// one tag, only the first ever opened) or hold one that the game has no
// pictures, price or play rules for; those are left off the map.
std::vector<StageItem*> MapStages() {
    std::set<int> known;
    const RefPtr<Array> table = StageData::LoadDataFromXML("stage");
    for (Ref* object : *table)
        known.insert(static_cast<StageItem*>(object)->nStageId);
    std::vector<StageItem*> stages;
    std::set<int> seen;
    int left = 0;
    for (Ref* object : *Stages().arStageList) {
        auto* stage = static_cast<StageItem*>(object);
        if (known.count(stage->nStageId) && seen.insert(stage->nStageId).second)
            stages.push_back(stage);
        else
            ++left;
    }
    if (left > 0)
        ZX_LOGW("stage map: %d saved stage entries left off the map (unknown or repeated)", left);
    return stages;
}

} // namespace

// --- building the map --------------------------------------------------------------------------

void Intro::MakeStage(Ref* sender) {
    if (sender)
        PlayButtonClick();
    MakeHero();
    MakeCloud();
    CreateLastHuman();

    // A new deck for every map build: its badges and busy lock start afresh.
    removeChildByTag(kTagMainBtnLayer);
    if (MainBtnLayer* deck = MainBtnLayer::create(*this)) {
        deck->setPosition(0, 0);
        addChild(deck, kZMainBtnLayer, kTagMainBtnLayer);
    } else {
        ZX_LOGE("stage map: the main button deck cannot be made");
    }

    pHighlight = nullptr;
    pStartBtn = nullptr;
    for (int tag : {kTagTitle, kTagTitleMenu, kTagAgeBadge, kTagMapBg})
        pBg->removeChildByTag(tag);
    removeChildByTag(kTagStrip);
    pStripContent = nullptr;

    Sprite* mapBg = Commons::CreateSprite("Map_Bg.png");
    CentreOn(*pBg, *mapBg);
    mapBg->setTag(kTagMapBg);

    Node* content = MakeStageCards();

    int focus = Stages().nSelectStage;
    const StageItem* guided = StageManager::CreateInstance()->GetStageItem(kKeyGuideStage);
    if (MoneyManager::CreateInstance()->GetMoneyData().nKey >= kKeyGuideKeys && guided &&
        !guided->bIsOpen) {
        CreateStory("guide", 6);
        focus = kKeyGuideStage;
    }

    // The focused card opens kFocusInset into the view; the first card, or a
    // focus that is not on the map, opens at the start of the strip, and the
    // strip never opens past its end.
    float offset = 0;
    const Node* card = StageCard(focus);
    if (card && card != content->getChildren().front().get()) {
        const float smallest = std::min(0.0f, kStripView.width - content->getContentSize().width);
        offset = std::clamp(kFocusInset - card->getPositionX(), smallest, 0.0f);
    }
    ScrollLayer* strip = ScrollLayer::create();
    if (strip && strip->CreateScroll(kStripPosition, kStripView, content, content->getContentSize(),
                                     ScrollViewDirection::Horizontal, {offset, 0}))
        addChild(strip, 0, kTagStrip);
    else
        ZX_LOGE("stage map: the strip of cards cannot be made");

    CoinCounter();
    scheduleOnce(&Intro::ReleaseBuyBusy, 0.1f);
}

Node* Intro::MakeStageCards() {
    Node* content = Node::create();
    const std::vector<StageItem*> stages = MapStages();
    float x = 3;
    float width = 0;
    float lastHeight = 0;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        Node* card = MakeStageCard(*stages[i], i + 1 == stages.size());
        if (!card)
            continue;
        card->setPosition(x, kCardsY);
        content->addChild(card);
        const Size size = card->getContentSize();
        x += size.width + kCardGap;
        width += size.width + kCardGap;
        lastHeight = size.height;
    }
    content->setContentSize({width, lastHeight + kCardsY});
    pStripContent = content;
    return content;
}

Node* Intro::MakeStageCard(const StageItem& stage, bool last) {
    const int id = stage.nStageId;
    const std::string picture = "Map_Stage" + Id(id) + ".png";
    void (Intro::*tap)(Ref*) = last            ? &Intro::UpdateWait
                               : stage.bIsOpen ? &Intro::StartGame
                                               : &Intro::BuyMap;
    ScrollButtonLayer* card =
        ScrollButtonLayer::buttonWithFile(picture, picture, picture, this, tap);
    if (!card)
        return nullptr;
    card->setTag(id);

    CentreOn(*card,
             *Commons::CreateSprite(last ? "Map_Picture_Update.png"
                                         : "Map_Picture_Stage" + Id(id) + ".png"),
             kPictureRaise);
    CentreOn(*card, *Commons::CreateSprite("Map_Picture_Tape.png"), kPictureRaise);

    if (!stage.bIsOpen) {
        Sprite* cover = Commons::CreateSprite("Map_Picture_Black.png");
        CentreOn(*card, *cover, kPictureRaise);
        if (!last) {
            ScrollButtonLayer* lock = ScrollButtonLayer::buttonWithFile(
                "Map_Lock.png", "Map_Lock_t.png", "Map_Lock.png", this, &Intro::BuyMap);
            if (lock) {
                lock->setTag(id);
                CentreOn(*cover, *lock, {0, -25});
                Label* price = Commons::CreateLabel(Commons::IntToString(stage.nKeyPrice),
                                                    Font("font_name2"), 14);
                // Dark, on the light plate under the lock.
                price->setColor({0, 0, 0});
                CentreOn(*lock, *price, {4, -28});
            }
        }
    }

    Label* name =
        last ? Commons::CreateLabel(Commons::GetStringFromKey("next_update", "Wait Update!"),
                                    Font("font_name"), 16)
             : Commons::CreateLabel(Commons::GetStringFromKey("stage" + Id(id), "."),
                                    Font("font_name"), 16);
    name->setColor({0, 0, 0});
    FitLabelToWidth(*name, card->getContentSize().width - 12);
    CentreAcross(*card, *name, kCardNameY);

    const bool eventCard = Helper().bDogMode && id == Stages().nSelectStage;
    if (stage.bIsOpen) {
        Sprite* bar = Commons::CreateSprite("Wt_Zombie_Bar.png");
        CentreAcross(*card, *bar, 9);
        Sprite* face = AnchoredSprite("Wt_Zombieface.png");
        face->setPosition(4, bar->getContentSize().height / 2 - face->getContentSize().height / 2);
        face->runAction(SwayForever({0, -1}, 1));
        bar->addChild(face);
        Label* score =
            eventCard
                ? Commons::CreateLabel(Commons::GetStringFromKey("gold_triple", "gold_triple"),
                                       Font("font_name"), 10)
                : Commons::CreateLabel(Commons::DoubleToString(stage.dBestScore),
                                       Font("font_name2"), 18);
        score->setColor({0, 0, 0});
        FitCounterLabel(*score, *bar, 25);
        bar->addChild(score);
    }

    if (eventCard) {
        Sprite* badge = Commons::CreateSprite("EventNew.png");
        CentreAcross(*card, *badge, 140);
        badge->runAction(RepeatForever::create(
            Sequence::create(FadeIn::create(0.3f), DelayTime::create(1), FadeOut::create(0.3f))));
        if (ParticleSystem* flowers = ParticleSystem::create("Flower.plist")) {
            flowers->setScale(0.8f);
            flowers->setEndColor({0, 1, 0, 1});
            flowers->setAutoRemoveOnFinish(true);
            CentreAcross(*card, *flowers, 60);
        }
        nEventStage = id;
        const std::string dog = "Jombie_Dog0" + Id(Commons::GetRandom(false, 4));
        Sprite* runner = Commons::CreateSprite(dog + "_1.png");
        CentreAcross(*card, *runner, 35, 9);
        runner->runAction(FramesForever({dog + "_1.png", dog + "_2.png"}, 0.2f));
    }
    return card;
}

Node* Intro::StageCard(int stageId) const {
    return pStripContent ? pStripContent->getChildByTag(stageId) : nullptr;
}

void Intro::ReleaseBuyBusy(float) {
    bBuyBusy = false;
}

// --- the cards ---------------------------------------------------------------------------------

void Intro::Highlight(int stageId) {
    if (pHighlight)
        pHighlight->removeFromParent();
    pHighlight = nullptr;
    if (Node* card = StageCard(stageId)) {
        pHighlight = Commons::CreateSprite("Map_Bright_Stage" + Id(stageId) + ".png");
        CentreOn(*card, *pHighlight);
    }
    RemoveStartButton();
}

void Intro::RemoveStartButton() {
    if (pStartBtn)
        pStartBtn->removeFromParent();
    pStartBtn = nullptr;
}

void Intro::BuyMap(Ref* sender) {
    if (bPauseAll) {
        ZX_LOGI("T1");
        return;
    }
    if (bBuyBusy) {
        ZX_LOGI("T2");
        return;
    }
    bBuyBusy = true;
    if (bStarting) {
        ZX_LOGI("T3");
        return;
    }
    const int id = static_cast<Node*>(sender)->getTag();
    AudioEngine::getInstance()->playEffect(kButtonSound);
    Highlight(id);

    StageItem* stage = StageManager::CreateInstance()->GetStageItem(id);
    if (!stage || !MoneyManager::CreateInstance()->UseKey(stage->nKeyPrice)) {
        bBuyBusy = false;
        ShowPopup("need_key");
        nTapStage = id;
        return;
    }
    Stages().nSelectStage = id;
    stage->bIsOpen = true;
    UpdateCounter();
    Helper().bDogMode = false;
    AudioEngine::getInstance()->playEffect("change_flight.wav");
    ShowPopup("stage_open");
    CreateStory("stage", id);
    nTapStage = 0;
    // Busy until 0.1 s after the new map: the rest of this tap must not buy
    // again through the card under the lock.
    MakeStage(nullptr);
}

void Intro::StartGame(Ref* sender) {
    if (bPauseAll || bStarting)
        return;
    const int id = static_cast<Node*>(sender)->getTag();
    AudioEngine::getInstance()->playEffect(kButtonSound);
    Highlight(id);
    if (id == nTapStage) {
        RealStartStage(sender);
        return;
    }
    nTapStage = id;
    Node* card = StageCard(id);
    if (!card)
        return;
    ScrollButtonLayer* start = ScrollButtonLayer::buttonWithFile(
        "Map_Start_Bt.png", "Map_Start_Bt_t.png", "Map_Start_Bt.png", this, &Intro::RealStartStage);
    if (!start)
        return;
    start->setTag(id);
    CentreOn(*card, *start, {0, -25});
    Label* caption = Commons::CreateLabel("START", Font("font_name"), 14);
    CentreOn(*start, *caption, {0, 4});
    pStartBtn = start;
}

void Intro::RealStartStage(Ref*) {
    StageData& stages = Stages();
    GameHelper& helper = Helper();
    stages.nSelectStage = nTapStage;
    if (nEventStage != stages.nSelectStage)
        helper.bDogMode = false;
    if (helper.bPopupOpen || bStarting)
        return;
    // Gone, not just forgotten: a START button left on a card after a start
    // called off would start whatever stage was tapped last, locked or not.
    RemoveStartButton();
    bStarting = true;
    AudioEngine::getInstance()->playEffect(kButtonSound);
    AdManager::CreateInstance()->HidePrelude();
    // The first run opens on the introduction and the event run on its page;
    // their last button starts the run.
    if (pStoryLayer && helper.GetGameHelperData().nGameCount <= 0)
        pStoryLayer->CreateStory("intro", 1);
    else if (pStoryLayer && helper.bDogMode)
        pStoryLayer->CreateStory("guide", 4);
    else
        GoGameSceneReal();
}

void Intro::UpdateWait(Ref*) {
    if (bPauseAll || bStarting)
        return;
    AudioEngine::getInstance()->playEffect(kButtonSound);
    ShowPopup("wait_update");
}

void Intro::GoGameSceneReal() {
    Helper().bPopupOpen = false;
    Scene* run = Game::scene();
    if (!run) {
        ZX_LOGE("the run cannot start: its scene cannot be made");
        bStarting = false;
        return;
    }
    Director::getInstance()->replaceScene(run);
}

} // namespace zx::game
