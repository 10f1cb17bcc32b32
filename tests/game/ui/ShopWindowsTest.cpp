// The three upgrade shops, bought from as a player buys: the window opened
// by its main button, the row scrolled into view and its button tapped.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Sprite.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/scenes/StoryLayer.h"
#include "game/ui/MainBtnLayer.h"
#include "tests/game/ui/DeckFixture.h"

namespace zx::game {
namespace {

using test::Calls;
using test::ScreenProbe;
using test::TestScene;

// Each of these three helpers asks its manager again on every call, so a check made after a tap
// sees the purchase. The counts differ in base: weapon 1 is shown by the God02 picture, so weapons
// count from 0, while investment 5 goes with gun5.png.
int NowWeapon() {
    return HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon;
}
int NowSkill() {
    return HeroSkillManager::CreateInstance()->GetHeroSkillData().nNowSkill;
}
int NowInvest() {
    return InvestManager::CreateInstance()->GetInvestData().nNowInvest;
}

class ShopWindowsTest : public test::DeckFixture {
protected:
    bool StoryShows() const { return scene().storyLayer()->StoryPopupShow(); }
};

// Every row of the table builds its own scene, sets both balances, opens one window and makes one
// tap, then checks balances, progress and scene calls. Coins must exceed the price: 500 against
// 500 is refused, while 501 buys and leaves 1. Keys need only match it: 100 against 100 buys, 99
// is refused.
TEST_F(ShopWindowsTest, EachPurchaseChargesItsPriceOrIsRefusedWithItsPopup) {
    struct Case {
        const char* what;
        int kind;
        const char* window; // the main button's picture
        // The row is found by this text, so it must match the label exactly: coin prices end in G
        // and have a comma from the thousands on, key prices are bare digits.
        const char* button; // the text on the row button
        double coins;
        int keys;
        const char* refusal; // null: the purchase goes through
        double coinsAfter;
        int keysAfter;
        // Checked for refused rows too, where it states the value that must not have moved, such
        // as weapon(0) or gauge(28).
        std::function<bool()> granted;
        Calls calls; // asked of the scene on success, in order
    };
    // The outer lambda fixes the expected number while the table is built; the inner one reads the
    // manager only when called, after the tap.
    const auto weapon = [](int n) { return [n] { return NowWeapon() == n; }; };
    const auto skill = [](int n) { return [n] { return NowSkill() == n; }; };
    const auto invest = [](int n) { return [n] { return NowInvest() == n; }; };
    // One upgrade takes 4 off the gauge length, so a purchase expects 24 and a refusal the
    // starting 28.
    const auto gauge = [](int n) {
        return [n] { return EnergyManager::CreateInstance()->GetNowSkillTime() == n; };
    };
    const auto healOne = [](bool b) {
        return [b] { return EnergyManager::CreateInstance()->GetEnergyData().bHealTimeOne == b; };
    };
    const auto godMulti = [](bool b) {
        return [b] { return GameHelper::CreateInstance()->GetGameHelperData().bGodMumti == b; };
    };
    // A coin purchase ends on its story page, which pauses the scene.
    const auto then = [](Calls calls, const std::string& page) {
        // The list is taken by value so that it can be extended: {"UpdateCounter",
        // "CreateLastGun"} with "gun 2" becomes those two, then "CreateStory gun 2", then
        // "GamePauseAll".
        calls.push_back("CreateStory " + page);
        calls.push_back("GamePauseAll");
        return calls;
    };
    // A key purchase ends on its popup and its window built again.
    const auto rebuilt = [](bool play) {
        Calls calls = {"UpdateCounter", "ShowPopup coin_sucess"};
        // The calls are compared in order, so this one, expected only in a run, has to go in
        // before the pause.
        if (play)
            calls.push_back("HideJwery");
        calls.push_back("GamePauseAll");
        return calls;
    };
    const int title = TestScene::kTitle, play = TestScene::kPlay;
    const char* const weaponBtn = "Main_Btn_weapon.png";
    const char* const skillBtn = "Main_Btn_magic.png";
    const char* const investBtn = "Main_Btn_invest.png";
    // clang-format off
    const Case cases[] = {
        // what                          scene  window     button  coins  keys  refusal            coins after, keys after
        {"weapon, balance = price",      title, weaponBtn, "500G",   500,   0, "need_coin_title",  500,  0, weapon(0), {}},
        {"weapon in a run",              play,  weaponBtn, "500G",   501,   0, nullptr,              1,  0, weapon(1),
         then({"UpdateCounter", "HeroWalk changed", "MakeJwery"}, "god 2")},
        {"weapon on the title",          title, weaponBtn, "500G",   501,   0, nullptr,              1,  0, weapon(1),
         then({"UpdateCounter", "HeroWalk changed"}, "god 2")},
        {"skill, balance = price",       play,  skillBtn,  "100G",   100,   0, "need_coin_title",  100,  0, skill(0), {}},
        {"skill, rebuilt at once",       play,  skillBtn,  "100G",   150,   0, nullptr,             50,  0, skill(1),
         then({"HideJwery", "GamePauseAll", "UpdateCounter"}, "skill 2")},
        {"investment in a run",          play,  investBtn, "200G",  1200,   0, nullptr,           1000,  0, invest(2),
         then({"UpdateCounter", "CreateLastGun", "MakeHp"}, "gun 2")},
        {"investment on the title",      title, investBtn, "200G",  1200,   0, nullptr,           1000,  0, invest(2),
         then({"UpdateCounter", "CreateLastGun"}, "gun 2")},
        {"skill wait, keys = price",     play,  skillBtn,  "100",      0, 100, nullptr,              0,  0, gauge(24), rebuilt(true)},
        {"skill wait, a key short",      play,  skillBtn,  "100",      0,  99, "need_key",           0, 99, gauge(28), {}},
        {"one-second heal",              title, weaponBtn, "177",      0, 177, nullptr,              0,  0, healOne(true), rebuilt(false)},
        {"one-second heal, a key short", title, weaponBtn, "177",      0, 176, "need_key",           0, 176, healOne(false), {}},
        {"touch attacks during skills",  play,  weaponBtn, "77",       0,  80, nullptr,              0,  3, godMulti(true), rebuilt(true)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected values count from a new game, so progress bought by the previous row has to
        // be gone before the next scene starts.
        Fresh();
        Start(c.kind);
        // Both balances are set before the window opens, so its rows are built against them.
        Wallet().nCoin = c.coins;
        Wallet().nKey = c.keys;
        ASSERT_TRUE(OpenBy(c.window));
        // Drops what opening the window asked of the scene; the exact comparisons below then cover
        // the tap alone.
        scene().ClearCalls();
        // A failed ASSERT leaves the whole test, not just this row, so the rows after it do not
        // run.
        ASSERT_TRUE(TapRow(ButtonWith(c.button)));
        EXPECT_DOUBLE_EQ(Wallet().nCoin, c.coinsAfter);
        EXPECT_EQ(Wallet().nKey, c.keysAfter);
        EXPECT_TRUE(c.granted());
        if (c.refusal) {
            // Equality with a single entry also proves that a refusal neither updates the counter
            // nor opens a story page.
            EXPECT_EQ(scene().Calls(), Calls{std::string("ShowPopup ") + c.refusal});
            EXPECT_FALSE(deck().bShopBusy);
        } else {
            EXPECT_EQ(scene().Calls(), c.calls);
        }
    }
}

// The badge and the purchase use different limits: at 500 coins for a price of 500 the badge is
// there, but the tap brings the refusal popup.
TEST_F(ShopWindowsTest, ABalanceEqualToThePriceLightsTheBadgeButDoesNotBuy) {
    Start(TestScene::kTitle);
    Wallet().nCoin = 500;
    ASSERT_TRUE(OpenBy("Main_Btn_weapon.png"));
    ScrollButtonLayer* buy = ButtonWith("500G");
    ASSERT_NE(buy, nullptr);
    EXPECT_NE(buy->getChildByTag(MainBtnLayer::kTagBadge), nullptr) << "the row's badge";
    scene().ClearCalls();
    ASSERT_TRUE(TapRow(buy));
    EXPECT_EQ(scene().Calls(), Calls{"ShowPopup need_coin_title"});
    EXPECT_TRUE(Helper().bPopupOpen);
    // A second tap where the button is lands on the popup, not on the row.
    scene().ClearCalls();
    // The tap goes to a point on the screen rather than to the button, so whatever lies on top
    // there receives it.
    const Rect shown = ScreenProbe::visibleBox(buy);
    probe.tapAt({shown.getMidX(), shown.getMidY()});
    EXPECT_EQ(scene().Calls(), Calls{});
}

TEST_F(ShopWindowsTest, ACoinPurchaseHoldsTheWindowUntilItsStoryPageIsClosed) {
    MainBtnLayer& deck = Start(TestScene::kPlay);
    // Far more than both purchases cost, so no refusal below can come from a lack of coins:
    // 1,000,000 - 500 = 999,500, and later - 5,000 = 994,500.
    Wallet().nCoin = 1'000'000;
    ASSERT_TRUE(OpenBy("Main_Btn_weapon.png"));
    ScrollButtonLayer* buy = ButtonWith("500G");
    ASSERT_TRUE(TapRow(buy));
    ASSERT_TRUE(deck.bShopBusy);
    ASSERT_TRUE(StoryShows());
    EXPECT_DOUBLE_EQ(Wallet().nCoin, 999'500);

    // While the page shows nothing sells and nothing closes the window.
    scene().ClearCalls();
    // The handlers are called directly, without a touch, so the story page cannot be what stops
    // them; the deck itself has to refuse while it is busy.
    deck.TouchCloseBtn(nullptr);
    deck.BuyWeapon(buy);
    scene().CloseMainBtn();
    Seconds(1);
    EXPECT_NE(Window(), nullptr);
    // Height 0 is the window's resting place, so after a second it has not even begun to slide
    // away.
    EXPECT_FLOAT_EQ(Window()->getPositionY(), 0);
    EXPECT_DOUBLE_EQ(Wallet().nCoin, 999'500);

    // The page's OK releases the deck and closes the window; the window was
    // not rebuilt, so its old row, still priced 500, slides out with it and
    // sells nothing on the way.
    ASSERT_TRUE(CloseStory());
    EXPECT_FALSE(deck.bShopBusy);
    // The button's tag carries its price, and the old row keeps 500 although the weapon has
    // already moved on.
    EXPECT_EQ(buy->getTag(), 500);
    // The results of these taps are not checked, because it does not matter whether they reach the
    // moving row, only that nothing is sold. The button belongs to the window, so it must not be
    // touched once the window is gone.
    probe.tap(buy);
    Seconds(0.3);
    probe.tap(buy);
    Seconds(0.5);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_DOUBLE_EQ(Wallet().nCoin, 999'500);
    EXPECT_EQ(NowWeapon(), 1);

    // Open again: the next weapon at its own price.
    ASSERT_TRUE(OpenBy("Main_Btn_weapon.png"));
    EXPECT_EQ(ButtonWith("500G"), nullptr);
    ASSERT_TRUE(TapRow(ButtonWith("5,000G")));
    EXPECT_DOUBLE_EQ(Wallet().nCoin, 994'500);
    EXPECT_EQ(NowWeapon(), 2);
}

// The price doubles while each step takes off the same 4: 28, 24, 20, 16, 12.
TEST_F(ShopWindowsTest, FourSkillWaitUpgradesTakeTheGaugeFrom28To12AndTheRowGoes) {
    Start(TestScene::kPlay);
    // Exactly the sum of the four prices, 1,500, so the balance of 0 at the end shows that each
    // was charged once.
    Wallet().nKey = 100 + 200 + 400 + 800;
    ASSERT_TRUE(OpenBy("Main_Btn_magic.png"));
    EnergyManager& energy = *EnergyManager::CreateInstance();
    for (const char* price : {"100", "200", "400", "800"}) {
        SCOPED_TRACE(price);
        const int before = energy.GetNowSkillTime();
        // The button is looked up anew on each pass, because a purchase rebuilds the window and
        // the earlier button goes with it.
        ASSERT_TRUE(TapRow(ButtonWith(price)));
        EXPECT_EQ(energy.GetNowSkillTime(), before - 4);
        // An open popup takes the touches, so the next row could not be tapped until it is closed.
        ASSERT_TRUE(ClosePopup());
    }
    EXPECT_EQ(energy.GetNowSkillTime(), 12);
    EXPECT_EQ(Wallet().nKey, 0);
    EXPECT_TRUE(RowButtons("buy_btn_s.png").empty()) << "no skill-wait row any more";
}

// The first purchase must remove only its own row: after 177 is paid, the 77 row is still there to
// be bought with what remains of the 254 keys.
TEST_F(ShopWindowsTest, TheKeyUpgradesOfTheWeaponWindowGoForGoodOnceBought) {
    Start(TestScene::kTitle);
    Wallet().nKey = 177 + 77;
    ASSERT_TRUE(OpenBy("Main_Btn_weapon.png"));
    ASSERT_TRUE(TapRow(ButtonWith("177")));
    ASSERT_TRUE(ClosePopup());
    EXPECT_EQ(ButtonWith("177"), nullptr);
    ASSERT_TRUE(TapRow(ButtonWith("77")));
    ASSERT_TRUE(ClosePopup());
    EXPECT_TRUE(RowButtons("buy_btn_s.png").empty());
    // Still gone in a later window.
    probe.tap(probe.menuItem("Close_btn.png"));
    // Lets the old window finish leaving before the main button is used again.
    Seconds(1);
    ASSERT_TRUE(OpenBy("Main_Btn_weapon.png"));
    EXPECT_TRUE(RowButtons("buy_btn_s.png").empty());
    EXPECT_EQ(Wallet().nKey, 0);
}

TEST_F(ShopWindowsTest, EveryOwnedSkillShowsItsCommandAndTheFirstWeaponStandsHighest) {
    // A reference, so the write below reaches the manager's own data; it comes before the window
    // is opened, which builds its rows from it.
    auto& skillData = HeroSkillManager::CreateInstance()->GetHeroSkillData();
    skillData.nNowSkill = 2; // Thunder (24), Fire Rain (13), Ice Wave (143)
    Start(TestScene::kTitle);
    ASSERT_TRUE(OpenBy("Main_Btn_magic.png"));
    // The arrows of each owned row, left to right, then the Do.
    const auto arrowsOf = [this](const std::string& name) {
        std::vector<std::string> arrows;
        // A name that is not found gives an empty list, the same result as a row without arrows.
        Label* label = probe.withText(name);
        if (!label)
            return arrows;
        std::vector<Node*> found;
        // The label's siblings make up the row. Matching "Cmd_" at position 0 keeps the command
        // pictures and leaves out the rest.
        for (const RefPtr<Node>& child : label->getParent()->getChildren())
            if (child->getPictureName().rfind("Cmd_", 0) == 0)
                found.push_back(child.get());
        // Children are not promised to be stored in screen order, so they are sorted by their x
        // position.
        std::sort(found.begin(), found.end(),
                  [](Node* a, Node* b) { return a->getPositionX() < b->getPositionX(); });
        for (Node* n : found)
            arrows.push_back(n->getPictureName());
        return arrows;
    };
    using Pictures = std::vector<std::string>;
    // The digits noted above can be read off these rows: 1 is left, 2 up, 3 right and 4 down, so
    // 24 is up, down and 143 is left, down, right.
    EXPECT_EQ(arrowsOf("skill0"), (Pictures{"Cmd_Up.png", "Cmd_Down.png", "Cmd_Do.png"}));
    EXPECT_EQ(arrowsOf("skill1"), (Pictures{"Cmd_Left.png", "Cmd_Right.png", "Cmd_Do.png"}));
    EXPECT_EQ(arrowsOf("skill2"),
              (Pictures{"Cmd_Left.png", "Cmd_Down.png", "Cmd_Right.png", "Cmd_Do.png"}));
    EXPECT_EQ(arrowsOf("skill3"), Pictures{}) << "the skill on sale has a buy button instead";
    // An empty arrow list alone would also fit a missing row; this button shows that the next
    // skill really is on sale.
    EXPECT_NE(ButtonWith("5,000G"), nullptr);

    probe.tap(probe.menuItem("Close_btn.png"));
    Seconds(1);
    ASSERT_TRUE(OpenBy("Main_Btn_weapon.png"));
    // World y grows upwards, so the row nearer the top has the larger value.
    const float first = ScreenProbe::worldBox(probe.withPicture("stick_01.png")).getMinY();
    const float last = ScreenProbe::worldBox(probe.withPicture("stick_08.png")).getMinY();
    EXPECT_GT(first, last);
}

TEST_F(ShopWindowsTest, ThePlayersOwnWeaponAndGunArePerformedInTheirRows) {
    // Set before the windows are built: weapon 1 puts two gods in the list, the earlier one and
    // the current one.
    HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = 1;
    InvestManager::CreateInstance()->GetInvestData().nNowInvest = 5;
    Start(TestScene::kTitle);
    ASSERT_TRUE(OpenBy("Main_Btn_weapon.png"));
    // The current god walks, the earlier one stands under the cover.
    std::vector<Node*> gods;
    // Other nodes share the badge tag, so the picture name picks out the gods.
    for (Node* n : probe.allWithTag(MainBtnLayer::kTagBadge))
        if (n->getPictureName().rfind("God0", 0) == 0)
            gods.push_back(n);
    // Must stop the test on failure, since both entries are read next.
    ASSERT_EQ(gods.size(), 2u);
    Node* walker = gods[0]->getPictureName() == "God02_Up02.png" ? gods[0] : gods[1];
    const float x = walker->getPositionX();
    Seconds(0.5);
    // The walker may be heading either way, so only the distance counts: about 30 units in half a
    // second.
    EXPECT_NEAR(std::abs(walker->getPositionX() - x), 30, 2);
    probe.tap(probe.menuItem("Close_btn.png"));
    Seconds(1);

    // From the fifth gun on each survivor fires three shots at a time.
    ASSERT_TRUE(OpenBy("Main_Btn_invest.png"));
    // Two survivors with three shots each make 6 bullets.
    EXPECT_EQ(probe.allWithPicture("bullet.png").size(), 6u);
    EXPECT_NE(probe.withPicture("last_man.png"), nullptr);
    EXPECT_NE(probe.withPicture("gun5.png"), nullptr);
}

// The balance of 1,000 would pay for the 500 weapon, so only the cover can prevent the sale.
TEST_F(ShopWindowsTest, TapsUnderAPopupOrThePausePanelBuyNothing) {
    struct Case {
        const char* what;
        // The scene is passed in when the cover is applied, because each row starts a new one.
        std::function<void(TestScene&)> cover;
    };
    const Case cases[] = {
        {"a message popup", [](TestScene& s) { s.ShowPopup("need_key"); }},
        {"a story page", [](TestScene& s) { s.CreateStory("guide", 1); }},
        {"the pause panel", [](TestScene& s) { s.OpenPause(); }}, // last: it pauses the director
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Start(TestScene::kPlay);
        Wallet().nCoin = 1000;
        ASSERT_TRUE(OpenBy("Main_Btn_weapon.png"));
        ScrollButtonLayer* buy = ButtonWith("500G");
        // The row has to be in view first, or there would be no visible box to aim at; the box is
        // taken before the cover opens.
        ScrollTo(buy);
        const Rect shown = ScreenProbe::visibleBox(buy);
        c.cover(scene());
        Seconds(2);
        // Where the finger lands (beside a message popup the row still
        // shows), the modal panel takes the touch.
        probe.tapAt({shown.getMidX(), shown.getMidY()});
        EXPECT_DOUBLE_EQ(Wallet().nCoin, 1000);
        EXPECT_EQ(NowWeapon(), 0);
        // The tap must not close the window behind the cover either.
        EXPECT_NE(Window(), nullptr);
    }
}

} // namespace
} // namespace zx::game
