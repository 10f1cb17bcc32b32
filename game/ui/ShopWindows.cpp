// The three upgrade shops of the deck (weapons, skills, investments), the
// row pieces every window of the deck is built from, and the purchases.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/display/Animate.h"
#include "engine/display/Animation.h"
#include "engine/display/Label.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "game/app/ButtonSound.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/app/StoreLinks.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/records/HeroSkillItem.h"
#include "game/records/HeroWeaponItem.h"
#include "game/records/InvestItem.h"
#include "game/scenes/ParentScene.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"
#include "game/ui/MainBtnLayer.h"
#include "game/ui/ScrollButtonLayer.h"

namespace zx::game {
namespace {

const Color3B kBlack{0, 0, 0};
const Color3B kWeaponTextColour{50, 50, 50};
constexpr float kCaptionMargin = 6;
// Each key price is used both for the row that shows it and for the purchase that takes it, so the
// two cannot differ.
constexpr int kHealOnePrice = 177;
constexpr int kGodMultiPrice = 77;

// The reference leads to the manager's own data: a purchase that lowers nCoin through it changes
// the real balance.
MoneyData& Wallet() {
    return MoneyManager::CreateInstance()->GetMoneyData();
}

GameHelperData& Settings() {
    return GameHelper::CreateInstance()->GetGameHelperData();
}

// The width a node takes up in its parent. The content size ignores the node's own scale, so a
// picture 80 wide at scale 0.5 counts as 40.
float Width(const Node& node) {
    return node.getContentSize().width * node.getScaleX();
}

} // namespace

std::string MainBtnLayer::Font() {
    return Commons::GetStringFromKey("font_name", "Thonburi");
}

std::string MainBtnLayer::Text(const std::string& key) {
    return Commons::GetStringFromKey(key, key);
}

void MainBtnLayer::Bob(Node& node, float dy, float half) {
    // The two moves cancel out, so the node does not drift however long it bobs; one cycle takes
    // twice half seconds.
    node.runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(half, {0, dy}), MoveBy::create(half, {0, -dy}))));
}

// --- row pieces ---------------------------------------------------------------------------------

Sprite* MainBtnLayer::AddRow(Node& rows, const std::string& picture) {
    // Rows stack upwards from y 0, so the first one added lies at the bottom of the list. The
    // container's content size is the running total: two rows 60 high get y 0 and 60 + kRowGap,
    // and leave a height of 120 + kRowGap. Nothing else should change that size between calls, or
    // the next row lands in the wrong place.
    Sprite* row = Commons::CreateSprite(picture);
    row->setAnchorPoint({0, 0});
    const float stacked = rows.getContentSize().height;
    const float y = stacked > 0 ? stacked + kRowGap : 0;
    row->setPosition(0, y);
    rows.addChild(row);
    const Size size = row->getContentSize();
    rows.setContentSize({std::max(rows.getContentSize().width, size.width), y + size.height});
    return row;
}

Sprite* MainBtnLayer::RowPicture(Node& row, const std::string& picture, float x, float scale) {
    // The scale asked for is an upper limit, so callers that place something beside the picture
    // must measure the returned sprite with Width.
    Sprite* sprite = Commons::CreateSprite(picture);
    sprite->setAnchorPoint({0, 0});
    // A picture taller than its row would spill onto the next one.
    const float height = sprite->getContentSize().height;
    const float room = row.getContentSize().height - 2 * kPictureMargin;
    // With 50 units of room, a picture 100 high asked for at 0.7 would be 70 high and drops to
    // 0.5. The height test avoids a division by zero.
    if (height * scale > room && height > 0)
        scale = room / height;
    sprite->setScale(scale);
    sprite->setPosition(x, row.getContentSize().height / 2 -
                               sprite->getContentSize().height * scale / 2);
    row.addChild(sprite, 1);
    return sprite;
}

Label* MainBtnLayer::RowText(Node& row, const std::string& text, float size, float x, float room) {
    Label* label = Commons::CreateLabel(text, Font(), size);
    label->setAnchorPoint({0, 0});
    label->setColor(kBlack);
    // A room of zero or less means the rest of the row, from x to kRowEndInset before its end. The
    // scale that was applied is needed below to centre the text by its drawn height.
    const float scale =
        FitLabelToWidth(*label, room > 0 ? room : row.getContentSize().width - x - kRowEndInset);
    label->setPosition(x, row.getContentSize().height / 2 -
                              label->getContentSize().height * scale / 2);
    row.addChild(label, 1);
    return label;
}

void MainBtnLayer::Blink(Node& node) {
    node.runAction(
        RepeatForever::create(Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f))));
}

void MainBtnLayer::Animated(Sprite& sprite, const std::vector<std::string>& frames, float delay) {
    // Two frames at a delay of 0.2 make a cycle of 0.4 seconds. If no action can be made from the
    // frames, the sprite keeps its still picture.
    Animation* animation = Animation::create();
    for (const std::string& frame : frames)
        animation->addSpriteFrameWithFileName(frame);
    animation->setDelayPerUnit(delay);
    if (Animate* animate = Animate::create(animation))
        sprite.runAction(RepeatForever::create(animate));
}

void MainBtnLayer::AddBadge(Node& button, Point at, float scale) {
    Sprite* badge = Commons::CreateSprite("Noti_icon.png");
    // The position is that of the badge's bottom-left corner, in the space of the node it is added
    // to.
    badge->setAnchorPoint({0, 0});
    badge->setScale(scale);
    badge->setPosition(at);
    Blink(*badge);
    button.addChild(badge, 3, kTagBadge);
}

Node* MainBtnLayer::RowButton(Node& row, const std::string& normal, const std::string& pressed,
                              Open tap, float inset, int tag) {
    // The disabled look is the plain one: a row goes inert only while its
    // window slides away.
    ScrollButtonLayer* button =
        ScrollButtonLayer::buttonWithFile(normal, pressed, normal, this, tap);
    // An empty node and not null, because callers read the position of the result and put captions
    // on it without a test.
    if (!button)
        return Node::create(); // never shown: a picture that fails shows "blank.png"
    const Size size = button->getContentSize();
    const Size rowSize = row.getContentSize();
    // The inset is the space between the button's right edge and the end of the row.
    button->setPosition(rowSize.width - size.width - inset, rowSize.height / 2 - size.height / 2);
    // For the coin purchases and the skill time upgrade the tag is the price shown; StillOnSale
    // compares it with the current price when the button is tapped.
    button->setTag(tag);
    row.addChild(button, 2);
    return button;
}

void MainBtnLayer::ButtonCaption(Node& button, const std::string& text, float size) {
    Label* label = Commons::CreateLabel(text, Font(), size);
    label->setColor(kBlack);
    // The margin is kept on both sides: a button 80 wide leaves 68 for the text.
    FitLabelToWidth(*label, button.getContentSize().width - 2 * kCaptionMargin);
    CentreOn(button, *label, {}, 1);
}

void MainBtnLayer::PriceCaption(Node& button, double price, float x, float size) {
    Label* label = Commons::CreateLabel(Commons::FormatWithCommas(price) + "G", Font(), size);
    label->setAnchorPoint({0, 0});
    label->setColor(kBlack);
    // The text starts at x, so the margin counts at the right end only: with x at 40, a button 100
    // wide leaves 54.
    const float scale = FitLabelToWidth(*label, button.getContentSize().width - x - kCaptionMargin);
    label->setPosition(x, button.getContentSize().height / 2 -
                              label->getContentSize().height * scale / 2);
    button.addChild(label, 1);
}

void MainBtnLayer::KeyPriceCaption(Node& button, int keys) {
    // The button takes the place of a row here, so both pieces are centred on its height and the
    // number ends kRowEndInset before its right edge.
    RowPicture(button, "Key.png", 20, 0.7f);
    RowText(button, Commons::IntToString(keys), 13, 37);
}

void MainBtnLayer::PriceBadge(Node& button, double price) {
    if (Wallet().nCoin < price)
        return;
    // This sprite is only measured and not added to a node; AddBadge makes the one that is shown.
    Sprite* probe = Commons::CreateSprite("Noti_icon.png");
    const Size size = button.getContentSize();
    const Size badge = probe->getContentSize();
    AddBadge(button, {size.width - badge.width - 5, size.height / 2 - badge.height / 2});
}

void MainBtnLayer::PromoRow(Node& rows, bool second) {
    Sprite* row = AddRow(rows);
    Sprite* icon = RowPicture(*row, second ? "Promo_Icon2.png" : "Promo_Icon1.png", 10);
    // Measured after RowPicture, which may have shrunk the icon to the row's height.
    const float afterIcon = icon->getPositionX() + Width(*icon);
    Node* button =
        RowButton(*row, "treasure_btn.png", "treasure_btn_t.png",
                  second ? &MainBtnLayer::GoPromoLink2 : &MainBtnLayer::GoPromoLink, kRowEndInset);
    if (!second) {
        const float x = afterIcon + 3;
        RowText(*row, Commons::GetStringFromKey("promo_game1", "Undead Tower"), 14, x,
                button->getPositionX() - x - kGapBeforeButton);
        ButtonCaption(*button, Commons::GetLanguage() == "ko" ? "강추게임!" : "Best Game!", 14);
        return;
    }
    // The second title: its angels at work beside its icon, and its skill ball.
    struct Figure {
        const char* first;
        const char* second;
    };
    static constexpr Figure kFigures[] = {
        {"Angel1.png", "Angel2.png"},
        {"BlackAngel1.png", "BlackAngel2.png"},
        {"Angel1.png", "Angel2.png"},
    };
    // Each figure starts 2 units after the scaled width of the one before it, so the line adapts
    // to the pictures' sizes.
    float x = afterIcon + 6;
    for (const Figure& f : kFigures) {
        Sprite* figure = RowPicture(*row, f.first, x, 0.5f);
        Animated(*figure, {f.first, f.second}, 0.2f);
        Bob(*figure, 2, 0.4f);
        x += Width(*figure) + 2;
    }
    Sprite* ball = Commons::CreateSprite("Magic_Ball_6.png");
    // Anchored at its centre, unlike the other pictures of the row, because it turns about its
    // anchor. That is why half its width is added to x.
    ball->setAnchorPoint({0.5f, 0.5f});
    ball->setPosition(x + ball->getContentSize().width / 2 + 4, row->getContentSize().height / 2);
    ball->runAction(RepeatForever::create(RotateBy::create(4, 360)));
    row->addChild(ball, 1);
    // The title's name in the player's language comes with the texts of it.
    ButtonCaption(*button, Commons::GetStringFromKey("promo_game2", "Ghost Runner"), 14);
}

void MainBtnLayer::KeyUpgradeRow(Node& rows, const std::string& text, int price, Open buy) {
    Sprite* row = AddRow(rows);
    // The button comes before the text because its left edge limits the text's room.
    Node* button = RowButton(*row, "buy_btn_s.png", "buy_btn_s_t.png", buy, kRowEndInset, price);
    KeyPriceCaption(*button, price);
    RowText(*row, text, 12, 8, button->getPositionX() - 8 - kGapBeforeButton);
}

void MainBtnLayer::GoPromoLink(Ref*) {
    PlayButtonClick();
    Commons::OpenURL(StoreLinks::kPromotedTitle1);
}

void MainBtnLayer::GoPromoLink2(Ref*) {
    PlayButtonClick();
    Commons::OpenURL(StoreLinks::kPromotedTitle2);
}

// --- the weapon window ---------------------------------------------------------------------------

void MainBtnLayer::TouchWeaPonBtn(Ref* sender) {
    Sprite* window = OpenWindow(sender, "weapon_bg.png", "weapon", "weapon_guide", true, false);
    // Without a window there is nothing to fill, so no rows are built.
    if (!window)
        return;
    Node* rows = Node::create();
    // Added first, so it ends up below the weapons.
    PromoRow(*rows, false);

    HeroWeaponManager& weapons = *HeroWeaponManager::CreateInstance();
    Array* list = weapons.GetHeroWeaponList();
    // The list is walked backwards because rows stack upwards: item 0 is added after the other
    // items and stands above them. The test comes before the decrement, so a count of 3 gives 2,
    // 1, 0, and an empty or null list gives no pass; the unsigned index is not used after it
    // wraps.
    for (std::size_t i = list ? list->count() : 0; i-- > 0;) {
        const auto* item = list->objectAt<HeroWeaponItem>(i);
        if (!item)
            continue;
        const int id = item->nId;
        // The status decides the look of the row. 1 has a buy button; 0 has a walking god; below 0
        // has a god standing still under the dark cover; above 1 has the cover and no god.
        const int status = weapons.GetWeaponStatus(id);
        Sprite* row = AddRow(*rows);
        Sprite* picture = RowPicture(*row, weapons.GetHeroWeaponImgStr(id), 8);
        const float descX = picture->getPositionX() + Width(*picture) + 10;
        // Stays 0 in rows without a buy button, which tells RowText to use the rest of the row.
        float room = 0;
        if (status == 1) {
            Bob(*picture, 4, 1.0f);
            const double price = weapons.GetWeaponPrice(id);
            // The price goes into the tag as a whole number, the form in which BuyWeapon's check
            // compares it.
            Node* buy = RowButton(*row, "buy_btn.png", "buy_btn_t.png", &MainBtnLayer::BuyWeapon,
                                  kRowEndInset, static_cast<int>(price));
            PriceCaption(*buy, price, 40, 14);
            PriceBadge(*buy, price);
            room = buy->getPositionX() - descX - kGapBeforeButton;
        }
        Label* desc = RowText(*row, weapons.GetWeaponDesc(id), 14, descX, room);
        desc->setColor(kWeaponTextColour);
        if (status <= 0) {
            // The god of this weapon; the current one walks to and fro.
            const std::string god = "God0" + Commons::IntToString(id + 1);
            // The god's number is one more than the weapon's id: id 0 shows God01_Up02.png.
            Sprite* hero = Commons::CreateSprite(god + "_Up02.png");
            // The description gives way to the god, who must stay in the row.
            const float heroWidth = hero->getContentSize().width * 0.7f;
            // Space for the walk is kept free for the current god alone. In a row 300 wide, with
            // descX at 60 and a god 50 wide (35 when scaled), the description gets 300 - 60 - 20 -
            // 35 - 60 = 125, less kRowEndInset.
            const float walk = status == 0 ? 60 : 0;
            const float descRoom =
                row->getContentSize().width - descX - 20 - heroWidth - walk - kRowEndInset;
            const float scale = FitLabelToWidth(*desc, descRoom);
            hero->setAnchorPoint({0, 0});
            hero->setScale(0.7f);
            // The god stands 20 units after the text as drawn, so a short description brings it
            // further left.
            hero->setPosition(descX + desc->getContentSize().width * scale + 20,
                              row->getContentSize().height / 2 -
                                  hero->getContentSize().height * 0.7f / 2);
            row->addChild(hero, 2, kTagBadge);
            if (status == 0) {
                Animated(*hero,
                         {god + "_stand01.png", god + "_stand02.png", god + "_Up01.png",
                          god + "_Up02.png"},
                         0.18f);
                // One second out and one second back, mirrored on the way back. The moves cancel
                // out, so the god stays within the space reserved for the walk. The frames run as
                // a separate action at the same time.
                hero->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(1.0f, {walk, 0}), FlipX::create(true),
                                     MoveBy::create(1.0f, {-walk, 0}), FlipX::create(false))));
                Bob(*picture, 4, 0.5f);
            }
        }
        // The cover's z-order of 8 puts it above the other pieces of the row, which go no higher
        // than 2. A row with a buy button has status 1 and so is not covered.
        if (status > 1 || status < 0) {
            Sprite* cover = Commons::CreateSprite("weapon_item_black.png");
            cover->setAnchorPoint({0, 0});
            cover->setPosition(0, 0);
            row->addChild(cover, 8);
        }
    }
    EnergyData& energy = EnergyManager::CreateInstance()->GetEnergyData();
    // These two upgrades are bought once: their row is left out when the flag is set. Being added
    // last, they stand above the weapons.
    if (!energy.bHealTimeOne)
        KeyUpgradeRow(*rows, Text("recover_one"), kHealOnePrice, &MainBtnLayer::BuyHealOne);
    if (!Settings().bGodMumti)
        KeyUpgradeRow(*rows, Text("god_multi"), kGodMultiPrice, &MainBtnLayer::BuyGodMumti);
    ShowWindow(*window, *rows, sender);
}

// --- the skill window ----------------------------------------------------------------------------

void MainBtnLayer::TouchSkillBtn(Ref* sender) {
    Sprite* window = OpenWindow(sender, "masic_bg.png", "skill", "skill_guide", true, true);
    if (!window)
        return;
    Node* rows = Node::create();
    PromoRow(*rows, true);

    HeroSkillManager& skills = *HeroSkillManager::CreateInstance();
    const double coins = Wallet().nCoin;
    Array* list = skills.GetHeroSkillList();
    // Backwards for the same reason as the weapons: the first skill has to be added after the
    // others to stand above them.
    for (std::size_t i = list ? list->count() : 0; i-- > 0;) {
        const auto* item = list->objectAt<HeroSkillItem>(i);
        if (!item)
            continue;
        const int id = item->nId;
        const int status = skills.GetSkillStatus(id);
        Sprite* row = AddRow(*rows);
        const float rowWidth = row->getContentSize().width;
        Sprite* book = RowPicture(*row, skills.GetHeroSkillBookImg(id), 5);
        const float nameX = book->getPositionX() + Width(*book) + 10;
        Label* name = RowText(*row, skills.GetHeroSkillName(id), 14, nameX);
        if (status == 1) {
            const double price = skills.GetSkillPrice(id);
            // RowButton first puts the button at the end of the row. Its height there is kept,
            // while x is set again once the name's final width is known.
            Node* buy = RowButton(*row, "buy_btn.png", "buy_btn_t.png", &MainBtnLayer::BuySkill,
                                  kRowEndInset, static_cast<int>(price));
            // The button follows the name, which gives way so that it fits.
            const float scale =
                FitLabelToWidth(*name, rowWidth - kRowEndInset - Width(*buy) - 10 - nameX);
            // With nameX at 60 and a name drawn 90 wide, the button starts at 160.
            buy->setPositionX(nameX + name->getContentSize().width * scale + 10);
            PriceCaption(*buy, price, 40, 14);
            PriceBadge(*buy, price);
        } else if (status > 1) {
            Sprite* cover = Commons::CreateSprite("weapon_item_black.png");
            cover->setAnchorPoint({0, 0});
            row->addChild(cover, 8);
        } else {
            Bob(*book, 1, 0.5f);
            // The command in the order it is entered, the most significant
            // digit first, then the Do. The arrows stand side by side; a
            // command too long for the row closes up, each arrow covering at
            // most half of the one before it.
            std::vector<std::string> arrows;
            for (char d : Commons::IntToString(skills.GetSkillCommand(id))) {
                static const char* const kArrows[] = {"Cmd_Left.png", "Cmd_Up.png", "Cmd_Right.png",
                                                      "Cmd_Down.png"};
                // The digits 1 to 4 stand for left, up, right and down, so 2431 gives up, down,
                // right, left. Other characters are skipped, which also keeps the index inside the
                // table.
                if (d >= '1' && d <= '4')
                    arrows.push_back(kArrows[d - '1']);
            }
            // The sprite is made just to be measured. The widths of the arrows and of the Do are
            // both derived from this one picture, at the scales used below.
            const float picture = Commons::CreateSprite("Cmd_Left.png")->getContentSize().width;
            const float arrowWidth = picture * 0.5f;
            const float doWidth = picture * 0.3f;
            const float count = static_cast<float>(arrows.size());
            // The least space the command can take, with the arrows at half their width. For a
            // picture 40 wide an arrow takes 20 and the Do 12, so four arrows need 4 * 10 + 12 =
            // 52. The name is fitted to what remains, so the arrows need not close up further than
            // that.
            const float tightest = count * arrowWidth / 2 + doWidth;
            const float nameScale =
                FitLabelToWidth(*name, rowWidth - kRowEndInset - tightest - 5 - nameX);
            float x = nameX + name->getContentSize().width * nameScale + 5;
            const float room = rowWidth - kRowEndInset - x - doWidth;
            // Five arrows 20 wide with 70 units of room step by 14 and overlap a little; with 200
            // units the step stops at 20 and they stand side by side. A command without arrows
            // skips the division by zero.
            const float step =
                count > 0 ? std::clamp(room / count, arrowWidth / 2, arrowWidth) : arrowWidth;
            for (std::size_t a = 0; a < arrows.size(); ++a) {
                // The z-order rises along the command, so each arrow lies over the one before it
                // and the Do lies over the last.
                RowPicture(*row, arrows[a], x, 0.5f)->setZOrder(static_cast<int>(2 + a));
                x += step;
            }
            RowPicture(*row, "Cmd_Do.png", x, 0.3f)->setZOrder(static_cast<int>(2 + arrows.size()));
            // The badge goes on the row itself, which has no buy button at status 0. It shows for
            // the skill with id 0 while the player has 10 coins or fewer.
            if (coins <= 10 && id == 0 && status == 0) {
                Sprite* badge = Commons::CreateSprite("Noti_icon.png");
                const Size size = badge->getContentSize();
                AddBadge(*row, {rowWidth - size.width - 5,
                                row->getContentSize().height / 2 - size.height / 2});
            }
        }
    }
    EnergyManager& energy = *EnergyManager::CreateInstance();
    // BuySkillTime tests the same limit of 12, so the two must change together. The row is added
    // last and stands at the top of the list.
    if (energy.GetNowSkillTime() > 12)
        KeyUpgradeRow(*rows, energy.GetNowNextSkillTime(), energy.GetPriceSkillTime(),
                      &MainBtnLayer::BuySkillTime);
    ShowWindow(*window, *rows, sender);
}

// --- the investment window -----------------------------------------------------------------------

void MainBtnLayer::AddSurvivors(Node& row) {
    InvestManager& invest = *InvestManager::CreateInstance();
    const int now = invest.GetInvestData().nNowInvest;
    // A returning player's guns fire twice as fast.
    float period = static_cast<float>(invest.GetInvestEffect(now));
    if (Settings().nDayCount >= 2)
        period /= 2;
    const Size rowSize = row.getContentSize();
    // The field fromEnd is the distance from the figure's right edge to the end of the row. The
    // mirrored survivor shoots to the left, so its flight is negative.
    struct Survivor {
        const char* picture;
        float fromEnd;
        bool mirrored;
        float shot; // the shots' flight along x
    };
    static constexpr Survivor kSurvivors[] = {
        {"last_man.png", 90, true, -250},
        {"last_women.png", 65, false, 250},
    };
    for (const Survivor& s : kSurvivors) {
        Sprite* human = Commons::CreateSprite(s.picture);
        human->setAnchorPoint({0, 0});
        human->setScale(0.7f);
        human->setFlipX(s.mirrored);
        const Size size = human->getContentSize();
        human->setPosition(rowSize.width - size.width * 0.7f - s.fromEnd,
                           rowSize.height / 2 - size.height * 0.7f / 2 + 1);
        row.addChild(human, 3);
        Bob(*human, 1.5f, 0.3f);

        // The gun is a child of the survivor, so it bobs along with it and the two scales
        // multiply: 0.7 * 0.7 draws it at 0.49 of its size in the row.
        Sprite* gun = Commons::CreateSprite(invest.GetInvestImgStr(now));
        gun->setAnchorPoint({0, 0});
        gun->setScale(0.7f);
        gun->setFlipX(s.mirrored);
        const Size gunSize = gun->getContentSize();
        const float side = s.mirrored ? -10 : 10;
        // Centred on the body, then moved 10 units towards the side the survivor shoots at. These
        // are the survivor's own unscaled units, which is why the muzzle's offsets are multiplied
        // by 0.7 once more to reach the row's space.
        const Point at(size.width / 2 - gunSize.width * 0.7f / 2 + side,
                       size.height / 2 - gunSize.height * 0.7f / 2 - 3);
        gun->setPosition(at);
        human->addChild(gun, 5);

        // The shots leave the muzzle, in the row's space.
        const Point muzzle(human->getPositionX() +
                               (at.x + (s.mirrored ? 0 : gunSize.width * 0.7f)) * 0.7f,
                           human->getPositionY() + (at.y + gunSize.height * 0.7f / 2) * 0.7f);
        const int shots = now < 5 ? 1 : 3;
        for (int k = 0; k < shots; ++k) {
            // Three shots fan out: k of 0, 1 and 2 gives -100, 0 and 100. A single shot flies
            // level.
            const float dy = shots == 1 ? 0 : 100.0f * static_cast<float>(k - 1);
            Sprite* bullet = Commons::CreateSprite("bullet.png");
            bullet->setAnchorPoint({0.5f, 0.5f});
            // The shots belong to the row and not to the bobbing survivor, so they start from a
            // fixed point.
            bullet->setPosition(muzzle);
            bullet->setOpacity(0);
            row.addChild(bullet, 4);
            // Each round ends by hiding the bullet and placing it back at the muzzle; without
            // that, the relative moves would carry it further away each time. Fade and flight take
            // 0.6 seconds and the wait adds period - 0.5: a period of 1 repeats after 1.1 seconds,
            // and one of 0.5 or less has no wait and repeats after 0.6.
            bullet->runAction(RepeatForever::create(Sequence::create(
                Show::create(), CallFuncN::create([muzzle](Node* b) {
                    // This runs long after AddSurvivors has returned, so the muzzle is captured by
                    // value and the row is looked up at the time of the shot. If no flash can be
                    // made, the bullet flies without it.
                    if (Node* holder = b->getParent())
                        if (ParticleSystem* flash = Sparkle(*holder, "SmallSun.plist", 0.3f)) {
                            flash->setPosition(muzzle);
                            flash->setDuration(0.1f);
                        }
                }),
                FadeIn::create(0.1f), EaseIn::create(MoveBy::create(0.5f, {s.shot, dy}), 1.5f),
                Hide::create(), Place::create(muzzle),
                DelayTime::create(std::max(0.0f, period - 0.5f)))));
        }
    }
}

void MainBtnLayer::TouchInvestBtn(Ref* sender) {
    Sprite* window = OpenWindow(sender, "invest_bg.png", "investment", "invest_guide", true, true);
    if (!window)
        return;
    Node* rows = Node::create();

    // The banner is added first and so lies at the bottom of the list.
    Sprite* bannerRow = AddRow(*rows);
    Sprite* blank = Commons::CreateSprite("Cross_Blank.png");
    blank->setAnchorPoint({0, 0});
    blank->setPosition(0, 0);
    bannerRow->addChild(blank, 1);
    // The choice is made again each time the window is built; both banners open the same link.
    const char* banner =
        Commons::GetRandom(false, 10) > 4 ? "Promo_Banner2.png" : "Promo_Banner1.png";
    if (ScrollButtonLayer* link = ScrollButtonLayer::buttonWithFile(banner, banner, banner, this,
                                                                    &MainBtnLayer::GoPromoLink)) {
        link->setPosition(0, 0);
        blank->addChild(link);
    }

    InvestManager& invest = *InvestManager::CreateInstance();
    Array* list = invest.GetInvestList();
    for (std::size_t i = list ? list->count() : 0; i-- > 0;) {
        const auto* item = list->objectAt<InvestItem>(i);
        if (!item)
            continue;
        const int id = item->nId;
        const int status = invest.GetInvestStatus(id);
        Sprite* row = AddRow(*rows);
        const Size rowSize = row->getContentSize();
        Sprite* picture = RowPicture(*row, invest.GetInvestImgStr2(id), 5);
        const float textX = picture->getPositionX() + Width(*picture) + 8;
        // The texts keep clear of the survivors or the buy button.
        float room = rowSize.width - textX - kRowEndInset;
        if (status == 0) {
            // The 90 and the 0.7 repeat the left survivor's numbers in AddSurvivors, and must
            // follow them if they change. Together with a width of 28 they end the text 90 + 19.6
            // = 109.6 units, plus the gap, before the end of the row.
            room = rowSize.width - 90 - 28 * 0.7f - textX - kGapBeforeButton;
            AddSurvivors(*row);
        } else if (status == 1) {
            const double price = invest.GetInvestPrice(id);
            Node* buy = RowButton(*row, "buy_btn.png", "buy_btn_t.png", &MainBtnLayer::BuyInvest,
                                  kRowEndInset, static_cast<int>(price));
            PriceCaption(*buy, price, 40, 14);
            PriceBadge(*buy, price);
            room = buy->getPositionX() - textX - kGapBeforeButton;
        } else {
            // Any status other than 0 and 1 gets the cover, negative ones included.
            Sprite* cover = Commons::CreateSprite("weapon_item_black.png");
            cover->setAnchorPoint({0, 0});
            row->addChild(cover, 8);
        }
        Label* title = RowText(*row, invest.GetInvestTitle(id), 14, textX, room);
        // Raised from the row's middle to make space for the description that hangs below it.
        title->setPositionY(title->getPositionY() + 10);
        Label* desc = Commons::CreateLabel(invest.GetInvestDesc(id), Font(), 12);
        desc->setAnchorPoint({0, 0});
        desc->setColor(kBlack);
        // A child of the title: undo the title's shrink, then fit its own room.
        const float titleScale = title->getScaleX();
        // The 8 is the description's indent from the title, which is taken out of its room.
        const float descScale = FitLabelToWidth(*desc, room - 8);
        desc->setScale(descScale / titleScale);
        // Divided by the title's scale because the title multiplies its children's positions too:
        // at a title scale of 0.8, the indent is set to 10 and drawn as 8.
        desc->setPosition(8 / titleScale,
                          (-desc->getContentSize().height * descScale - 2) / titleScale);
        title->addChild(desc);
    }

    Sprite* social = AddRow(*rows);
    Node* invite = RowButton(*social, "buy_btn.png", "buy_btn_t.png", &MainBtnLayer::TouchShareBtn,
                             kRowEndInset, kTagInvite);
    ButtonCaption(*invite, Text("invite"), 14);
    // The same limit of two days doubles the rate of fire in AddSurvivors, so the text and the
    // effect change together.
    const bool returning = Settings().nDayCount >= 2;
    Label* guide =
        Commons::CreateLabel(Text(returning ? "social_guide_done" : "social_guide"), Font(), 12,
                             {160, 50}, TextHAlignment::Left, TextVAlignment::Center);
    guide->setAnchorPoint({0, 0});
    guide->setColor(kBlack);
    FitLabelToBox(*guide);
    // The label's box is 50 high, so 25 below the middle centres it in the row.
    guide->setPosition(5, social->getContentSize().height / 2 - 25);
    social->addChild(guide, 1);
    // Starts transparent so that the first fade in does not begin with a flash of the full text.
    // One cycle takes 2 seconds.
    guide->setOpacity(0);
    guide->runAction(RepeatForever::create(
        Sequence::create(FadeIn::create(0.5f), DelayTime::create(1.0f), FadeOut::create(0.5f))));
    ShowWindow(*window, *rows, sender);
}

// --- purchases -----------------------------------------------------------------------------------

bool MainBtnLayer::StillOnSale(Ref* sender, double price) {
    // Guards against a button whose row was built before the price changed: one tagged 500 sells
    // nothing once the current price is 900. Both sides are cut to whole numbers, so a price of
    // 500.5 still matches a tag of 500. A sender that is null or not a node is refused as well.
    const auto* button = dynamic_cast<const Node*>(sender);
    if (button && button->getTag() == static_cast<int>(price))
        return true;
    ZX_LOGW("A buy button for %d was tapped while %.0f is on sale; nothing is sold",
            button ? button->getTag() : -1, price);
    return false;
}

bool MainBtnLayer::BeginPurchase(bool onSale, Pay pay, double price) {
    // A true result means that the price has been paid: the caller must then grant the goods,
    // since nothing gives the price back. A refusal here makes no sound and shows no popup.
    if (!RowsLive() || !onSale)
        return false;
    PlayButtonClick();
    MoneyData& wallet = Wallet();
    if (pay == Pay::Keys) {
        // UseKey is the whole payment in keys; nothing more is taken here when it succeeds.
        if (!MoneyManager::CreateInstance()->UseKey(static_cast<int>(price))) {
            scene_.ShowPopup("need_key");
            return false;
        }
        return true;
    }
    // The badge lights at "at least", but a purchase needs more than the price.
    if (wallet.nCoin <= price) {
        scene_.ShowPopup("need_coin_title");
        return false;
    }
    // Recorded before the price is taken off, so the score is the balance the player had reached
    // and not what the purchase leaves.
    SocialManager::CreateInstance()->RecordScore(Commons::DoubleToString(wallet.nCoin), "G");
    // Something is left after each coin purchase: at a price of 100, 100 coins are refused and 101
    // leave 1.
    wallet.nCoin -= price;
    return true;
}

void MainBtnLayer::KeyPurchaseDone(Open rebuild) {
    // Called after the upgrade has been stored, because the rebuilt window reads the new state to
    // decide which rows and prices to show.
    scene_.UpdateCounter();
    scene_.ShowPopup("coin_sucess");
    RebuildWindow(rebuild);
}

void MainBtnLayer::BuyWeapon(Ref* sender) {
    HeroWeaponManager& weapons = *HeroWeaponManager::CreateInstance();
    // The price comes from the manager's current state, for the weapon after the present one, and
    // not from the button. The button's tag is merely checked against it.
    const double price = weapons.GetWeaponPrice(weapons.GetHeroWeaponData().nNowWeapon + 1);
    if (!BeginPurchase(StillOnSale(sender, price), Pay::Coins, price))
        return;
    weapons.ChangeHeroWeapon();
    scene_.UpdateCounter();
    scene_.HeroWalk(true);
    if (!OnTitle())
        scene_.MakeJwery();
    // The current weapon is read again after the change, so the story is that of the new one. As
    // with the god pictures, its number is one more than the id.
    scene_.CreateStory("god", weapons.GetHeroWeaponData().nNowWeapon + 1);
    bShopBusy = true;
}

void MainBtnLayer::BuySkill(Ref* sender) {
    HeroSkillManager& skills = *HeroSkillManager::CreateInstance();
    const double price = skills.GetSkillPrice(skills.GetHeroSkillData().nNowSkill + 1);
    if (!BeginPurchase(StillOnSale(sender, price), Pay::Coins, price))
        return;
    skills.ChangeHeroSkill();
    // This purchase rebuilds its window, which the weapon and investment ones do not do here. It
    // has to follow ChangeHeroSkill, or the rows would show the old statuses.
    RebuildWindow(&MainBtnLayer::TouchSkillBtn);
    scene_.UpdateCounter();
    scene_.CreateStory("skill", skills.GetHeroSkillData().nNowSkill + 1);
    bShopBusy = true;
}

void MainBtnLayer::BuyInvest(Ref* sender) {
    InvestManager& invest = *InvestManager::CreateInstance();
    // Read before ChangeInvest, while the next investment is still the one being sold; afterwards
    // the same expression would refer to another item.
    const double price = invest.GetInvestPrice(invest.GetInvestData().nNowInvest + 1);
    if (!BeginPurchase(StillOnSale(sender, price), Pay::Coins, price))
        return;
    invest.ChangeInvest();
    scene_.UpdateCounter();
    scene_.CreateLastGun();
    if (!OnTitle())
        scene_.MakeHp();
    // The gun's story takes the investment's number as it is, without the 1 that the god and skill
    // stories add.
    scene_.CreateStory("gun", invest.GetInvestData().nNowInvest);
    bShopBusy = true;
}

void MainBtnLayer::BuySkillTime(Ref* sender) {
    EnergyManager& energy = *EnergyManager::CreateInstance();
    const int price = energy.GetPriceSkillTime();
    // The limit is tested before the button, so once the skill time is 12 or less nothing is sold,
    // whatever price the button carries.
    if (!BeginPurchase(energy.GetNowSkillTime() > 12 && StillOnSale(sender, price), Pay::Keys,
                       price))
        return;
    EnergyData& data = energy.GetEnergyData();
    // A negative value counts as 0, so the first purchase gives 4 in full and the next one 8.
    data.nMinusDelaySkill = std::max(data.nMinusDelaySkill, 0) + 4;
    KeyPurchaseDone(&MainBtnLayer::TouchSkillBtn);
}

void MainBtnLayer::BuyHealOne(Ref*) {
    EnergyData& energy = EnergyManager::CreateInstance()->GetEnergyData();
    // The price is constant, so there is no tag to compare; the flag alone tells whether the
    // upgrade is on sale. A second tap finds it set and takes no keys.
    if (!BeginPurchase(!energy.bHealTimeOne, Pay::Keys, kHealOnePrice))
        return;
    energy.bHealTimeOne = true;
    // The weapon window is the one that lists this upgrade; built again with the flag set, it
    // leaves the row out.
    KeyPurchaseDone(&MainBtnLayer::TouchWeaPonBtn);
}

void MainBtnLayer::BuyGodMumti(Ref*) {
    GameHelperData& settings = Settings();
    if (!BeginPurchase(!settings.bGodMumti, Pay::Keys, kGodMultiPrice))
        return;
    // Set only after the keys are taken, so a refused payment leaves the upgrade on sale.
    settings.bGodMumti = true;
    KeyPurchaseDone(&MainBtnLayer::TouchWeaPonBtn);
}

} // namespace zx::game
