/*
 * Puts a substitute parent scene on the director so that tests can drive the layers it hosts. Run
 * builds and shows it, and init creates the layers with this scene as their parent and publishes
 * them in GameHelper. The parent operations defined here write to the call log before they act, so
 * a test can check both the request and its effect. The back key handler chooses its branch from
 * GameHelper's open flags, not from state kept in this class.
 */
#include "tests/support/TestScene.h"

#include <algorithm>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/progression/MoneyManager.h"
#include "game/scenes/StoryLayer.h"
#include "game/services/GameHelper.h"
#include "game/ui/MainBtnLayer.h"
#include "game/ui/TopLayer.h"

namespace zx::test {

TestScene* TestScene::Run(int kind) {
    Scene* scene = Scene::create();
    TestScene* layer = createInitialised<TestScene>(kind);
    scene->addChild(layer);
    Show(scene);
    return layer;
}

void TestScene::Show(Scene* scene) {
    Director* director = Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
        // The pass of zero length lets the director act on the replacement before Show returns,
        // without any scene time going by.
        director->mainLoop(0);
    } else {
        director->runWithScene(scene);
    }
}

bool TestScene::init() {
    game::GameHelper* helper = game::GameHelper::CreateInstance();
    // The kind is published before any layer is created, so a layer that asks the helper during
    // its own creation already finds it.
    helper->nSceneKind = kind_;
    setKeypadEnabled(true);

    storyLayer_ = game::StoryLayer::create(*this);
    if (!storyLayer_)
        return false;
    storyLayer_->setPosition(0, 0);
    addChild(storyLayer_, 11);
    helper->pStoryLayer = storyLayer_;

    topLayer_ = game::TopLayer::create(*this);
    if (!topLayer_)
        return false;
    topLayer_->setAnchorPoint({0, 0});
    topLayer_->setPosition(0, 534);
    topLayer_->setVisible(false);
    addChild(topLayer_, 3);
    helper->pTopLayer = topLayer_;

    coinBar_ = game::Commons::CreateSprite("Wt_GoldBar.png");
    coinBar_->setAnchorPoint({0, 0});
    // The bar's upper edge ends 5 below the top bar's base at 534: a bar 40 high sits at 489 and
    // reaches 529.
    coinBar_->setPosition(3, 534 - coinBar_->getContentSize().height - 5);
    addChild(coinBar_, 5, kTagCoinBar);
    Sprite* pocket = game::Commons::CreateSprite("Money_pocket.png");
    pocket->setAnchorPoint({0, 0});
    pocket->setScale(0.6f);
    // Half the bar less half the scaled pocket centres the pocket in height. With a bar 40 high
    // and a pocket 50 high this gives 20 - 15 = 5, leaving 5 free below and above.
    pocket->setPosition(3, coinBar_->getContentSize().height / 2 -
                               pocket->getContentSize().height * 0.6f / 2);
    coinBar_->addChild(pocket);
    coinLabel_ = game::Commons::CreateLabel(
        "0", game::Commons::GetStringFromKey("font_name2", "Thonburi"), 23);
    coinLabel_->setColor({0, 0, 0});
    coinBar_->addChild(coinLabel_, 8);
    UpdateCounter();
    // UpdateCounter needs the bar and the label to exist and logs itself, so the log is emptied
    // afterwards and a test starts with no calls recorded.
    calls_.clear();
    return true;
}

game::MainBtnLayer* TestScene::AddDeck() {
    // The old deck goes first so that the tag names one deck only; if creation then fails, the
    // scene is left without a deck.
    removeChildByTag(kTagDeck);
    game::MainBtnLayer* deck = game::MainBtnLayer::create(*this);
    if (deck) {
        deck->setPosition(0, 0);
        addChild(deck, 10, kTagDeck);
    }
    return deck;
}

game::MainBtnLayer* TestScene::deck() const {
    return getChildByTag<game::MainBtnLayer>(kTagDeck);
}

void TestScene::ReleseBuyBusy() {
    // Logged before the deck is looked up, so the request counts even when no deck is hosted.
    note("ReleseBuyBusy");
    if (game::MainBtnLayer* d = deck())
        d->bShopBusy = false;
}

void TestScene::CloseMainBtn() {
    note("CloseMainBtn");
    if (game::MainBtnLayer* d = deck())
        d->TouchCloseBtn(nullptr);
}

void TestScene::ShowCommandWindow() {
    note("ShowCommandWindow");
    if (game::MainBtnLayer* d = deck())
        d->ShowCommandWindow();
}

int TestScene::Count(const std::string& call) const {
    // Whole entries are compared, so a call with an argument is counted by its full text: after
    // "ShowPopup need_key", asking for "ShowPopup" gives 0.
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

void TestScene::UpdateCounter() {
    note("UpdateCounter");
    coinLabel_->setString(game::Commons::FormatWithCommas(
        game::MoneyManager::CreateInstance()->GetMoneyData().nCoin));
    // Fitting comes after the new text is set, because going from 999 to 1,000 changes the width
    // to be fitted.
    game::FitCounterLabel(*coinLabel_, *coinBar_, 25);
}

void TestScene::ShowPopup(const std::string& text) {
    note("ShowPopup " + text);
    popups_.ShowPopup(text);
}

void TestScene::CreateStory(const std::string& text, int kind) {
    note("CreateStory " + text + " " + std::to_string(kind));
    storyLayer_->CreateStory(text, kind);
}

void TestScene::AndroidGamePopup() {
    note("AndroidGamePopup");
    popups_.AndroidGamePopup();
}

void TestScene::OpenPause() {
    note("OpenPause");
    storyLayer_->GoPause(0);
}

void TestScene::PauseDoing() {
    note("PauseDoing");
    storyLayer_->GoPause(1);
}

void TestScene::CloudPopup() {
    note("CloudPopup");
    popups_.CloudPopup();
}

void TestScene::GoFinishClose() {
    note("GoFinishClose");
    popups_.GoFinishClose(nullptr);
}

void TestScene::GoGameSceneReal() {
    note("GoGameSceneReal");
    // Only the popup flag is cleared and no scene is changed; the next back key then passes over
    // the popup branch.
    game::GameHelper::CreateInstance()->bPopupOpen = false;
}

void TestScene::keyBackClicked() {
    game::GameHelper& helper = *game::GameHelper::CreateInstance();
    if (helper.bPauseOpen) {
        storyLayer_->PauseRight(nullptr);
    } else if (helper.bPopupOpen) {
        // Story pages and system popups share one open flag, so the story layer is asked which of
        // them is up.
        if (storyLayer_->StoryPopupShow()) {
            if (kind_ == kTitle)
                storyLayer_->IntroBack();
            else
                storyLayer_->GameBack();
        } else {
            popups_.CloseFromBackKey();
        }
    } else if (helper.bMenuOpen) {
        CloseMainBtn();
    } else if (kind_ == kTitle) {
        PauseDoing();
    } else {
        OpenPause();
    }
}

} // namespace zx::test
