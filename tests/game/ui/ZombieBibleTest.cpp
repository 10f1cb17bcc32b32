/*
 * Checks the zombie bible, the window that lists the zombie kinds of each stage and the total of
 * kills. Tests prepare stage data or texts first, open the window from the map and read the list
 * back as plain rows of picture, name, silhouette and height. The stage of a row is taken from the
 * prefix of its picture name, which lets the tests compare the list with the stages that are open.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "game/progression/StageManager.h"
#include "game/records/StageItem.h"
#include "game/ui/MainBtnLayer.h"
#include "tests/game/ui/DeckFixture.h"

namespace zx::game {
namespace {

using test::ScreenProbe;
using test::TestScene;

// One row of the bible as a player reads it.
struct BibleRow {
    std::string picture;
    std::string name;
    // True when the picture is tinted pure black, with red, green and blue all 0.
    bool silhouette;
    float y; // the row's place in the list
};

class ZombieBibleTest : public test::DeckFixture {
protected:
    void OpenBible() { ASSERT_TRUE(OpenBy("Main_Sb_Bt_Red.png")); }

    // The zombie rows, top first.
    std::vector<BibleRow> Rows() const {
        std::vector<BibleRow> rows;
        for (Node* row : probe.allWithPicture("weapon_item_bg.png")) {
            BibleRow r{"", "", false, row->getPositionY()};
            // A label child gives the name and a pictured child gives the picture and its tint. If
            // a row had several of one sort, the last would count.
            for (const RefPtr<Node>& child : row->getChildren()) {
                if (auto* label = dynamic_cast<Label*>(child.get()))
                    r.name = label->getString();
                else if (!child->getPictureName().empty()) {
                    r.picture = child->getPictureName();
                    const Color3B c = child->getColor();
                    r.silhouette = c.r == 0 && c.g == 0 && c.b == 0;
                }
            }
            // A background without a pictured child shows no zombie and is left out, so indexes
            // count zombie rows only.
            if (!r.picture.empty())
                rows.push_back(r);
        }
        // The greatest y is the top row. Sorting makes the indexes used below independent of the
        // order in which the probe finds the nodes.
        std::sort(rows.begin(), rows.end(),
                  [](const BibleRow& a, const BibleRow& b) { return a.y > b.y; });
        return rows;
    }
};

TEST_F(ZombieBibleTest, KindsOfClosedStagesAreSilhouettesWithoutNames) {
    // Only this one name gets a text, so the row after it shows what the window falls back to.
    host.texts["s1_zombie1"] = "Shambler";
    Start(TestScene::kTitle);
    OpenBible();
    EXPECT_EQ(Window()->getPictureName(), "zombie_bg.png");
    EXPECT_EQ(scene().Calls(), test::Calls{"GamePauseAll"});
    const std::vector<BibleRow> rows = Rows();
    ASSERT_FALSE(rows.empty());
    // Stage 1 opens the list: its bosses, then its zombies, all named.
    EXPECT_EQ(rows[0].picture, "S1_Big_jombie01_1.png");
    EXPECT_EQ(rows[2].picture, "S1_jombie01_01.png");
    EXPECT_EQ(rows[2].name, "Shambler");
    EXPECT_EQ(rows[3].name, "Unkown") << "a name without a text";
    // Six rows belong to stage 1, two bosses and four zombies. From index 6 on, the rows must all
    // be of closed stages.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool stage1 = rows[i].picture.rfind("S1_", 0) == 0;
        EXPECT_EQ(i < 6, stage1) << rows[i].picture;
        EXPECT_EQ(rows[i].silhouette, !stage1) << rows[i].picture;
        if (!stage1) {
            EXPECT_EQ(rows[i].name, "??????????????????????") << rows[i].picture;
        }
    }
    // The top row shows first.
    EXPECT_TRUE(probe.isSeen(probe.withPicture("S1_Big_jombie01_1.png")));
    EXPECT_FALSE(probe.isSeen(probe.withText("wait_update")));
}

TEST_F(ZombieBibleTest, EachStageBringsItsOwnKinds) {
    // All stages are opened before the window is, so that no row may be a silhouette and each kind
    // can be counted by its picture.
    for (Ref* object : *StageManager::CreateInstance()->GetStageData().arStageList)
        static_cast<StageItem*>(object)->bIsOpen = true;
    Start(TestScene::kTitle);
    OpenBible();
    std::map<std::string, int> regular, big;
    for (const BibleRow& row : Rows()) {
        EXPECT_FALSE(row.silhouette) << row.picture;
        // Takes the text between the leading S and the first underscore: "S1_Big_jombie01_1.png"
        // has that underscore at 2, so one character from position 1 gives "1".
        const std::string stage = row.picture.substr(1, row.picture.find('_') - 1);
        (row.picture.find("_Big_") != std::string::npos ? big : regular)[stage] += 1;
    }
    struct Case {
        const char* stage;
        int regular, big;
    };
    for (const Case& c : {Case{"1", 4, 2}, Case{"6", 1, 2}, Case{"7", 2, 0}, Case{"8", 8, 0},
                          Case{"9", 4, 2}, Case{"10", 0, 0}}) {
        SCOPED_TRACE(c.stage);
        // Looking up a stage that has no rows adds it with a count of 0, so stage 10 compares as 0
        // instead of failing.
        EXPECT_EQ(regular[c.stage], c.regular);
        EXPECT_EQ(big[c.stage], c.big);
    }
}

TEST_F(ZombieBibleTest, TheHeadCountsEveryKillWithCommas) {
    Start(TestScene::kTitle);
    OpenBible();
    EXPECT_NE(probe.withText("0"), nullptr) << "a first launch";
    probe.tap(probe.menuItem("Close_btn.png"));
    Seconds(1);
    auto& stages = *StageManager::CreateInstance()->GetStageData().arStageList;
    // The kills are put in two separate stages, so 1,234,000 + 567 = 1,234,567 appears only if the
    // head adds up the list.
    static_cast<StageItem*>(stages.objectAt(0))->dTotalScore = 1'234'000;
    static_cast<StageItem*>(stages.objectAt(4))->dTotalScore = 567;
    OpenBible();
    Label* total = probe.withText("1,234,567");
    ASSERT_NE(total, nullptr);
    const Rect window = ScreenProbe::worldBox(Window());
    const Rect box = ScreenProbe::worldBox(total);
    // The top edge of the total must lie 36 below the window's top edge, give or take half a unit.
    EXPECT_NEAR(box.getMaxY(), window.getMaxY() - 36, 0.5);
}

} // namespace
} // namespace zx::game
