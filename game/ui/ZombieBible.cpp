// The title scene's zombie bible: every zombie kind of the playable stages
// with the all-time kill total at its head; a kind whose stage is still
// closed shows as a black silhouette without its name.

#include <algorithm>

#include "engine/base/Value.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/progression/StageManager.h"
#include "game/progression/ZombieItem.h"
#include "game/ui/MainBtnLayer.h"

namespace zx::game {
namespace {

// Shared by the waiting row and the names, so both texts in the list look alike.
const Color3B kNameColour{20, 20, 20};
const char* const kUnknownName = "??????????????????????";
constexpr float kPictureX = 14;
constexpr float kNameGap = 8;

} // namespace

// The big kind returns on all its paths, so the rules further down apply to the other kinds alone.
// At stage 5, index 1 a big zombie is drawn at 0.35, one of another kind at 0.7. A new exception
// has to stand above the plain return of its branch.
float MainBtnLayer::BibleScale(int kind, int stage, int index) {
    if (kind == ZombieItem::kBig) {
        if ((stage == 2 && index == 2) || stage == 6)
            return 0.4f;
        if (stage == 5 && index == 1)
            return 0.35f;
        return 0.45f;
    }
    if ((stage == 4 && index == 2) || stage == 5)
        return 0.7f;
    if ((stage == 4 && index == 4) || (stage == 7 && index == 2))
        return 0.65f;
    return 0.8f;
}

void MainBtnLayer::ZombieBible(Ref* sender) {
    Sprite* window = OpenWindow(sender, "zombie_bg.png", "zombie_bible", "", false, false);
    if (!window)
        return;
    const Size size = window->getContentSize();

    // The head: the king and the kill total, centred together.
    StageManager& stages = *StageManager::CreateInstance();
    Sprite* king = Commons::CreateSprite("ZombieKing.png");
    king->setAnchorPoint({0, 0});
    Label* total = Commons::CreateLabel(Commons::FormatWithCommas(stages.GetTotalZombieKill()),
                                        Commons::GetStringFromKey("font_name2", "Thonburi"), 30);
    total->setAnchorPoint({0, 0});
    total->setColor({0, 0, 0});
    // The group stands below the title and above the list; in a language
    // or at a total that would not fit there it is drawn smaller.
    const Size kingSize = king->getContentSize();
    const float totalHeight = total->getContentSize().height;
    // Height between the top of the list and a 36 margin under the window's top edge, the same 36
    // used when the two are placed.
    const float room = size.height - 36 - (kListY + kListView.height);
    // Capped at 1, so the group is never enlarged, and the 1.0 in the maximum keeps the divisor
    // from being zero. With a room of 35, a king 100 high and a lower label, 35 / 70 gives 0.5:
    // the king is drawn at 0.35 and just fills the room.
    const float fit = std::min(1.0f, room / std::max({kingSize.height * 0.7f, totalHeight, 1.0f}));
    const float kingScale = 0.7f * fit;
    king->setScale(kingScale);
    // The width left to the total depends on the king's final scale, so that is settled first; 40
    // stays free on each side and 3 between the two.
    const float totalScale =
        fit * FitLabelToWidth(*total, size.width - 2 * 40 - 3 - kingSize.width * kingScale);
    total->setScale(totalScale);
    const float totalWidth = total->getContentSize().width * totalScale;
    // In a window 400 wide, a king 60 wide and a total 97 wide make a group of 160, which starts
    // at 120; the total then starts at 183.
    const float left = size.width / 2 - (3 + kingSize.width * kingScale + totalWidth) / 2;
    // Both are anchored at the bottom left, so taking off each one's own scaled height lines up
    // their tops.
    king->setPosition(left, size.height - kingSize.height * kingScale - 36);
    total->setPosition(left + kingSize.width * kingScale + 3,
                       size.height - totalHeight * totalScale - 36);
    window->addChild(king, 1);
    window->addChild(total, 1);

    Node* rows = Node::create();
    Sprite* waiting = AddRow(*rows);
    Label* wait = Commons::CreateLabel(Commons::GetStringFromKey("wait_update", "Waiting"),
                                       Commons::GetStringFromKey("font_name", "Thonburi"), 12);
    wait->setColor(kNameColour);
    FitLabelToWidth(*wait, waiting->getContentSize().width - 16);
    CentreOn(*waiting, *wait);

    RefPtr<Array> roster = stages.GetZombieList();
    // Adds the last zombie first. The test comes before the decrement, so a count of 3 visits 2,
    // 1, 0 and an empty roster visits nothing.
    for (std::size_t i = roster->count(); i-- > 0;) {
        const auto* zombie = roster->objectAt<ZombieItem>(i);
        if (!zombie)
            continue;
        // Added only after the null check, so a skipped entry leaves no empty row behind.
        Sprite* row = AddRow(*rows);
        const float scale = BibleScale(zombie->nKind, zombie->nStage, zombie->nIndex);
        Sprite* picture = RowPicture(*row, zombie->strPicture, kPictureX, scale);
        picture->setFlipX(true);
        const std::string name =
            zombie->bOpen ? Commons::GetStringFromKey(zombie->strNameKey, "Unkown") : kUnknownName;
        if (!zombie->bOpen)
            picture->setColor({0, 0, 0});
        // The name follows the picture as drawn, not its full size: a picture 100 wide at 0.45
        // puts it at 14 + 45 + 8 = 67.
        const float nameX = kPictureX + picture->getContentSize().width * scale + kNameGap;
        RowText(*row, name, 12, nameX)->setColor(kNameColour);
    }
    ShowWindow(*window, *rows, sender);
}

} // namespace zx::game
