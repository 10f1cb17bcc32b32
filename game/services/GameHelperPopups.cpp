// GameHelper: the builders of the game's standard popup panels.
#include "game/services/GameHelper.h"

#include <cmath>
#include <initializer_list>

#include "engine/actions/ActionInterval.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/ui/ModalGuard.h"

namespace zx::game {
namespace {

constexpr const char* kDialogPicture = "PopupBg.png";
constexpr const char* kMenuPicture = "tilte_Popup_Black.png";
const Color3B kHeadingColour{0, 0, 0};
const Color3B kMessageColour{135, 65, 8};
const Color3B kStrokeColour{255, 242, 215};
constexpr float kStrokeWidth = 0.3f;
constexpr float kMessageSize = 14;
constexpr float kMessageHeight = 100;
constexpr float kMessageY = 62;
// Room kept free at each side of a dialog's heading.
constexpr float kHeadingMargin = 10;
// The full-screen menu's close button stands here; its heading stops short of it.
constexpr Point kCloseButtonAt{260, 396};

std::string Font() {
    return Commons::GetStringFromKey("font_name", "Thonburi");
}

float Floor(float v) {
    return std::floor(v);
}

Sprite* NewPanel(const char* picture) {
    Sprite* panel = Commons::CreateSprite(picture);
    panel->setAnchorPoint({0, 0});
    panel->addChild(ModalGuard::create(ModalGuard::Kind::Popup));
    return panel;
}

float Width(const Node* node) {
    return node ? node->getContentSize().width : 0;
}

float ShownWidth(const Label* label) {
    return label->getContentSize().width * label->getScaleX();
}

void Place(Node* panel, Node* child, Point at, int z = 0) {
    if (!child)
        return;
    child->setAnchorPoint({0, 0});
    child->setPosition(at);
    panel->addChild(child, z);
}

// The heading's text, shrunk to at most maxWidth.
Label* HeadingLabel(const std::string& title, float size, float maxWidth) {
    Label* label = Commons::CreateLabel(title, Font(), size);
    label->setColor(kHeadingColour);
    label->enableStroke(kStrokeColour, kStrokeWidth);
    FitLabelToWidth(*label, maxWidth);
    return label;
}

// The icon and the title side by side, centred on the panel: the icon counts
// factor of its width.
void AddDialogHeading(Sprite* panel, Node* icon, const std::string& title, float size, float factor,
                      float iconY, float titleY) {
    const float pw = panel->getContentSize().width;
    const float iconPart = Width(icon) * factor;
    Label* label = HeadingLabel(title, size, pw - 2 * kHeadingMargin - (2 + iconPart));
    const float x = Floor(pw / 2 - (2 + iconPart + ShownWidth(label)) / 2);
    Place(panel, icon, {x, iconY});
    Place(panel, label, {x + 6 + iconPart, titleY});
}

// The heading of the full-screen menu, at height 394 beside the close button.
void AddMenuHeading(Sprite* panel, Node* icon, const std::string& title, bool cloudVariant) {
    constexpr float kY = 394;
    const float pw = panel->getContentSize().width;
    const float iconPart = Width(icon) * 0.5f;
    // The title ends at pw/2 + 5 + (iconPart + width)/2 (pw/2 + 3/4 of the
    // icon + width/2 beside the cloud): it stops where the close button begins.
    const float room = cloudVariant ? 2 * (kCloseButtonAt.x - pw / 2) - 3 * iconPart
                                    : 2 * (kCloseButtonAt.x - pw / 2 - 5) - iconPart;
    Label* label = HeadingLabel(title, 17, room);
    const float a = pw / 2 - (2 + iconPart + ShownWidth(label)) / 2;
    if (cloudVariant) {
        Place(panel, icon, {Floor(a) - 5, kY});
        Place(panel, label, {Floor(a + Width(icon) + 6 - 5), kY});
    } else {
        Place(panel, icon, {Floor(a), kY});
        Place(panel, label, {Floor(a + 6 + iconPart), kY});
    }
}

// The message in a box of boxWidth x 100, centred both ways, at height 62.
void AddMessage(Sprite* panel, const std::string& text, float boxWidth) {
    Label* label = Commons::CreateLabel(text, Font(), kMessageSize, {boxWidth, kMessageHeight},
                                        TextHAlignment::Center, TextVAlignment::Center);
    label->setColor(kMessageColour);
    label->enableStroke(kStrokeColour, kStrokeWidth);
    FitLabelToBox(*label);
    Place(panel, label, {panel->getContentSize().width / 2 - boxWidth / 2, kMessageY});
}

struct Button {
    MenuItem* item;
    Point at;
};

void AddMenu(Sprite* panel, std::initializer_list<Button> buttons) {
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    for (const Button& b : buttons)
        Place(menu, b.item, b.at);
    panel->addChild(menu);
}

// Up and down (or down and up) by rise over a second each, forever.
void Bob(Node* node, float rise) {
    if (!node)
        return;
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1, {0, rise}), MoveBy::create(1, {0, -rise}))));
}

// The two buttons of a dialog, side by side 3 apart at height 22.
void AddDialogButtons(Sprite* panel, MenuItem* b1, MenuItem* b2) {
    const float x = Floor(panel->getContentSize().width / 2 - (Width(b1) + 3 + Width(b2)) / 2);
    AddMenu(panel, {{b1, {x, 22}}, {b2, {x + Width(b1) + 3, 22}}});
}

// The two-button dialog; withKey adds the bobbing key under the heading.
Sprite* Dialog(Node* icon, const std::string& title, const std::string& text, MenuItem* b1,
               MenuItem* b2, bool withKey) {
    Sprite* panel = NewPanel(kDialogPicture);
    AddDialogHeading(panel, icon, title, 15, 0.4f, 147, 160);
    Bob(icon, 3);
    if (withKey) {
        Sprite* key = Commons::CreateSprite("Key.png");
        key->setScale(0.8f);
        Place(panel, key, {panel->getContentSize().width / 2 - Width(key) * 0.8f / 2, 130});
        Bob(key, -2);
    }
    AddMessage(panel, text, 254);
    AddDialogButtons(panel, b1, b2);
    return panel;
}

// The full-screen panel with its heading and an empty message; the caller
// adds the buttons.
Sprite* FullScreenPanel(Node* icon, const std::string& title, bool cloudVariant) {
    Sprite* panel = NewPanel(kMenuPicture);
    AddMenuHeading(panel, icon, title, cloudVariant);
    AddMessage(panel, "", 254);
    return panel;
}

} // namespace

Sprite* GameHelper::GetPopUp1BtnSprite(Node* icon, const std::string& title,
                                       const std::string& text, MenuItem* button) {
    Sprite* panel = NewPanel(kDialogPicture);
    const float pw = panel->getContentSize().width;
    AddDialogHeading(panel, icon, title, 22, 0.3f, 157, 157);
    AddMessage(panel, text, 264);
    AddMenu(panel, {{button, {pw / 2 - Width(button) / 2, 15}}});
    return panel;
}

Sprite* GameHelper::GetPopUp2BtnSprite(Node* icon, const std::string& title,
                                       const std::string& text, MenuItem* button1,
                                       MenuItem* button2, MenuItem* button3, MenuItem* button4) {
    if (!text.empty())
        return Dialog(icon, title, text, button1, button2, true);
    Sprite* panel = FullScreenPanel(icon, title, title == "Cloud Save");
    const float pw = panel->getContentSize().width;
    const float x = Floor(pw / 2 - (Width(button1) + 13 + Width(button2)) / 2);
    AddMenu(panel, {{button1, {x, 256}},
                    {button2, {x + Width(button1) + 13, 256}},
                    {button3, kCloseButtonAt},
                    {button4, {pw / 2 - Width(button4) / 2, 335}}});
    return panel;
}

Sprite* GameHelper::GetPopUp2BtnSprite2(Node* icon, const std::string& title,
                                        const std::string& text, MenuItem* button1,
                                        MenuItem* button2) {
    if (!text.empty())
        return Dialog(icon, title, text, button1, button2, false);
    // The heading at 394 belongs on the full-screen panel; the two buttons sit
    // where the dialog has them.
    Sprite* panel = FullScreenPanel(icon, title, false);
    AddDialogButtons(panel, button1, button2);
    return panel;
}

} // namespace zx::game
