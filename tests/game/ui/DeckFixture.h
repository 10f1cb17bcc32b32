#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/input/MenuItem.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/DrawingOrder.h"
#include "engine/scene/Scene.h"
#include "game/play/Game.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/MoneyManager.h"
#include "game/scenes/Intro.h"
#include "game/services/GameHelper.h"
#include "game/ui/MainBtnLayer.h"
#include "game/ui/ScrollButtonLayer.h"
#include "tests/support/SceneFixture.h"

namespace zx::test {

using Calls = std::vector<std::string>;

// A TestScene of either kind hosting the main button deck as the scenes do,
// and the ways a player reaches its windows: the main buttons, the rows of a
// window (scrolled into view first, as a player scrolls), the popup's OK.
class DeckFixture : public SceneFixture {
protected:
    game::MainBtnLayer& Start(int kind) {
        Run(kind);
        deck_ = scene().AddDeck();
        EXPECT_NE(deck_, nullptr);
        scene().ClearCalls();
        return *deck_;
    }
    game::MainBtnLayer& deck() const { return *deck_; }
    // The real scene of the kind running, the title on its map or a run of a
    // returning player (no first-run pages), its deck reached by the helpers
    // below; the scene's layer.
    Node& StartIn(int kind) {
        game::GameHelperData& settings = Helper().GetGameHelperData();
        settings.nGameCount = 3;
        settings.bReview = true;
        settings.bGuide1 = true;
        settings.bFirstKey = true;
        settings.bLostZombie = true;
        if (kind == TestScene::kTitle)
            Helper().bGoMap = true; // back from a run: straight onto the map
        Scene* scene = kind == TestScene::kTitle ? game::Intro::scene() : game::Game::scene();
        TestScene::Show(scene);
        Node* layer = scene->getChildren().front().get();
        deck_ = layer->getChildByTag<game::MainBtnLayer>(game::Intro::kTagMainBtnLayer);
        EXPECT_NE(deck_, nullptr);
        return *layer;
    }
    // The managers as a first launch has them, for the next case of a table.
    static void Fresh() { game::GameApp::InitMangerAll(); }
    Node* Window() const { return deck_->getChildByTag(game::MainBtnLayer::kTagWindow); }

    static game::MoneyData& Wallet() {
        return game::MoneyManager::CreateInstance()->GetMoneyData();
    }
    static game::GameHelper& Helper() { return *game::GameHelper::CreateInstance(); }
    static game::EnergyData& Energy() {
        return game::EnergyManager::CreateInstance()->GetEnergyData();
    }
    static void FillEnergy() { Energy().nNowEnergy = Energy().nEnergyMAX; }

    // Taps a main button (by its normal picture) and lets the window slide in.
    bool OpenBy(const std::string& picture) {
        MenuItem* button = probe.menuItem(picture);
        EXPECT_NE(button, nullptr) << picture;
        const bool tapped = button && probe.tap(button);
        Seconds(1);
        return tapped;
    }

    // The window's scroll list.
    ScrollView* List() const {
        ScrollView* view = nullptr;
        if (Node* window = Window())
            forEachInDrawingOrder(window, [&view](Node* n) {
                if (auto* v = dynamic_cast<ScrollView*>(n); v && !view)
                    view = v;
            });
        return view;
    }

    // The row buttons of the window, top row first, as they stand now.
    std::vector<game::ScrollButtonLayer*> RowButtons(const std::string& picture = "") const {
        std::vector<game::ScrollButtonLayer*> found;
        if (Node* window = Window())
            forEachInDrawingOrder(window, [&](Node* n) {
                auto* b = dynamic_cast<game::ScrollButtonLayer*>(n);
                if (b && (picture.empty() || b->getPictureName() == picture))
                    found.push_back(b);
            });
        std::stable_sort(found.begin(), found.end(), [](Node* a, Node* b) {
            return ScreenProbe::worldBox(a).getMinY() > ScreenProbe::worldBox(b).getMinY();
        });
        return found;
    }

    // The row button that carries the text (its price or caption).
    game::ScrollButtonLayer* ButtonWith(const std::string& text) const {
        for (Label* label : probe.labels(Window()))
            if (label->getString() == text)
                for (Node* p = label; p; p = p->getParent())
                    if (auto* b = dynamic_cast<game::ScrollButtonLayer*>(p))
                        return b;
        return nullptr;
    }

    // Drags the list until the node shows, as a player would, then lets the
    // list come to rest.
    void ScrollTo(const Node* node) {
        ScrollView* view = List();
        if (!view || !node)
            return;
        for (int i = 0; i < 30 && !probe.isSeen(node); ++i) {
            const Rect shown = view->getViewRect();
            const float y = ScreenProbe::worldBox(node).getMidY();
            const Point centre(shown.getMidX(), shown.getMidY());
            const float step = y < shown.getMinY() ? 120.0f : -120.0f;
            probe.drag(centre, centre + Point(0, step), 6);
            Seconds(1);
        }
    }

    // Scrolls the button into view and taps it.
    bool TapRow(const Node* button) {
        EXPECT_NE(button, nullptr);
        if (!button)
            return false;
        ScrollTo(button);
        return probe.tap(button);
    }

    // Taps the OK that a player sees (a story page covers a popup under it).
    bool ClosePopup() {
        for (MenuItem* item : probe.menuItems())
            for (Label* label : probe.labels(item))
                if (label->getString() == "OK" && probe.isSeen(item))
                    return probe.tap(item);
        ADD_FAILURE() << "no OK button shows";
        return false;
    }

    // Closes the story page with its button once it has faded in.
    bool CloseStory() {
        Seconds(3);
        return ClosePopup();
    }

private:
    game::MainBtnLayer* deck_ = nullptr;
};

} // namespace zx::test
