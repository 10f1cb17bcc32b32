/*
 * Builds the game's popup panels and checks their layout, their modal guard and their behaviour
 * with awkward input. Icons and buttons are plain nodes of chosen sizes, so expected positions
 * follow from arithmetic on those sizes, the panel's width and the measured width of the title.
 * One table runs the builders through their variants, comparing pictures, positions and parents.
 * Further tests pass very long or empty texts and take away the picture files. Panels are held by
 * a reference while they are examined, because nothing else owns them here.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextureCache.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/platform/FileUtils.h"
#include "game/app/Layout.h"
#include "game/services/GameHelper.h"
#include "game/ui/ModalGuard.h"
#include "tests/support/SceneFixture.h"

namespace zx::game {
namespace {

// A node with a size and no picture. Layout code that reads just the content size cannot tell it
// from a real icon, and no file has to be loaded.
Node* Box(Size size) {
    Node* n = Node::create();
    n->setContentSize(size);
    return n;
}

MenuItem* Button(Size size) {
    return MenuItemSprite::create(Box(size), nullptr);
}

GameHelper& Helper() {
    return *GameHelper::CreateInstance();
}

// Returns the first label whose text matches exactly, or null. An empty text is a valid search: it
// finds the message label of a panel built without a message.
Label* LabelWithText(test::ScreenProbe& probe, Node* panel, const std::string& text) {
    for (Label* label : probe.labels(panel))
        if (label->getString() == text)
            return label;
    return nullptr;
}

// Looks at direct children only, so a guard nested deeper in the panel would not count.
bool HasGuard(const Node* panel) {
    for (const auto& child : panel->getChildren())
        if (dynamic_cast<const ModalGuard*>(child.get()))
            return true;
    return false;
}

class PopupBuildersTest : public test::SceneFixture {};

// Where each builder puts the icon, the title, the message and the buttons,
// for given icon and button sizes; the title's width is the real text's.
TEST_F(PopupBuildersTest, PanelsAreLaidOutByTheirArithmetic) {
    using Build = std::function<Sprite*(Node * icon, const std::vector<MenuItem*>& buttons)>;
    using Places = std::function<std::vector<Point>(float pw, const std::vector<Size>& sizes)>;
    // The heading is the icon and the title side by side. Dialog multiplies the icon's width by
    // the case's factor, FullScreen uses half of it, and CloudSave centres with half but places
    // the title after the full width and moves both 5 to the left.
    enum class Heading { Dialog, FullScreen, CloudSave };
    struct Case {
        const char* what;
        const char* panel;
        float iconWidth;
        Heading heading;
        float factor, iconY, titleY; // the dialog heading
        const char* title;
        const char* text;
        float messageBox;
        std::vector<Size> buttons;
        bool key;
        Build build;
        // Returns the places of the buttons that are used, which may be fewer than the buttons
        // passed in.
        Places buttonsAt;
    };
    const auto floor = [](float v) { return std::floor(v); };
    // Centres two buttons with a gap of 3 and rounds the left edge down. On a panel 300 wide,
    // buttons of 100 and 120 take 223, so the first stands at floor(150 - 111.5) = 38 and the
    // second at 38 + 103 = 141.
    const Places dialogPair = [&](float pw, const std::vector<Size>& b) {
        const float x = floor(pw / 2 - (b[0].width + 3 + b[1].width) / 2);
        return std::vector<Point>{{x, 22}, {x + b[0].width + 3, 22}};
    };
    // The pair has a gap of 13 here: two buttons of 130 on a panel 300 wide start at floor(150 -
    // 136.5) = 13 and at 156. The third button has a fixed place whatever the width, and the
    // fourth is centred without rounding.
    const Places menuFour = [&](float pw, const std::vector<Size>& b) {
        const float x = floor(pw / 2 - (b[0].width + 13 + b[1].width) / 2);
        return std::vector<Point>{
            {x, 256}, {x + b[0].width + 13, 256}, {260, 396}, {pw / 2 - b[3].width / 2, 335}};
    };
    const std::vector<Size> four = {{130, 80}, {130, 80}, {40, 40}, {200, 44}};
    // The four-button builder is run with different titles on purpose: the two menu titles select
    // the dark panel and place four buttons, while "Notice" gives the ordinary dialog with two
    // buttons and the key. In the two-button builder an empty text selects the dark panel.
    const Case cases[] = {
        {"the message",
         "PopupBg.png",
         60,
         Heading::Dialog,
         0.3f,
         157,
         157,
         "Notice",
         "A short message.",
         264,
         {{100, 40}},
         false,
         [](Node* icon, const std::vector<MenuItem*>& b) {
             return Helper().GetPopUp1BtnSprite(icon, "Notice", "A short message.", b[0]);
         },
         [](float pw, const std::vector<Size>& b) {
             return std::vector<Point>{{pw / 2 - b[0].width / 2, 15}};
         }},
        {"the two-button dialog",
         "PopupBg.png",
         40,
         Heading::Dialog,
         0.4f,
         147,
         160,
         "Notice",
         "Buy it?",
         254,
         {{100, 40}, {120, 44}, {40, 40}, {200, 44}},
         true,
         [](Node* icon, const std::vector<MenuItem*>& b) {
             return Helper().GetPopUp2BtnSprite(icon, "Notice", "Buy it?", b[0], b[1], b[2], b[3]);
         },
         dialogPair},
        {"the system menu", "tilte_Popup_Black.png", 60, Heading::FullScreen, 0, 0, 0,
         "Google Play Game", "", 254, four, false,
         [](Node* icon, const std::vector<MenuItem*>& b) {
             return Helper().GetPopUp2BtnSprite(icon, "Google Play Game", "", b[0], b[1], b[2],
                                                b[3]);
         },
         menuFour},
        {"the cloud menu", "tilte_Popup_Black.png", 40, Heading::CloudSave, 0, 0, 0, "Cloud Save",
         "", 254, four, false,
         [](Node* icon, const std::vector<MenuItem*>& b) {
             return Helper().GetPopUp2BtnSprite(icon, "Cloud Save", "", b[0], b[1], b[2], b[3]);
         },
         menuFour},
        {"the dialog without the key",
         "PopupBg.png",
         60,
         Heading::Dialog,
         0.4f,
         147,
         160,
         "Notice",
         "Rate us?",
         254,
         {{100, 40}, {100, 40}},
         false,
         [](Node* icon, const std::vector<MenuItem*>& b) {
             return Helper().GetPopUp2BtnSprite2(icon, "Notice", "Rate us?", b[0], b[1]);
         },
         dialogPair},
        {"the dialog without a text",
         "tilte_Popup_Black.png",
         60,
         Heading::FullScreen,
         0,
         0,
         0,
         "Notice",
         "",
         254,
         {{100, 40}, {100, 40}},
         false,
         [](Node* icon, const std::vector<MenuItem*>& b) {
             return Helper().GetPopUp2BtnSprite2(icon, "Notice", "", b[0], b[1]);
         },
         dialogPair},
    };
    for (const Case& c : cases) {
        Node* icon = Box({c.iconWidth, c.iconWidth});
        icon->setScale(0.5f); // kept as the caller gave it
        std::vector<MenuItem*> buttons;
        for (Size s : c.buttons)
            buttons.push_back(Button(s));
        // The reference keeps the panel, and with it the icon, the labels and the buttons it
        // holds, alive for the checks below.
        const RefPtr<Sprite> panel = c.build(icon, buttons);
        ASSERT_NE(panel, nullptr) << c.what;
        EXPECT_EQ(panel->getPictureName(), c.panel) << c.what;
        EXPECT_EQ(panel->getAnchorPoint(), Point(0, 0)) << c.what;
        EXPECT_TRUE(HasGuard(panel)) << c.what << " is modal";
        const float pw = panel->getContentSize().width;

        // The title is looked up by its text and then measured, because its width depends on the
        // font and cannot be written into the table.
        Label* title = LabelWithText(probe, panel, c.title);
        ASSERT_NE(title, nullptr) << c.what;
        const float tw = title->getContentSize().width;
        EXPECT_EQ(title->getScale(), 1) << c.what;
        Point iconAt, titleAt;
        if (c.heading == Heading::Dialog) {
            // The centring counts a gap of 2, while the title is set 6 from the icon. With an icon
            // of 60, a factor of 0.3, a title of 50 and a panel of 300, x is 150 - 70 / 2 = 115
            // and the title stands at 115 + 6 + 18 = 139. The unscaled width is used, so the
            // icon's own scale has no influence.
            const float x = floor(pw / 2 - (2 + c.iconWidth * c.factor + tw) / 2);
            iconAt = {x, c.iconY};
            titleAt = {x + 6 + c.iconWidth * c.factor, c.titleY};
        } else {
            // The left edge stays unrounded until the end, since the title's place is rounded from
            // the full sum. An icon of 40 and a title of 50 on a panel of 300 give 114. The cloud
            // menu then has its icon at 109 and its title at 114 + 40 + 6 - 5 = 155, where the
            // other heading has 114 and 140.
            const float a = pw / 2 - (2 + c.iconWidth * 0.5f + tw) / 2;
            iconAt =
                c.heading == Heading::CloudSave ? Point(floor(a) - 5, 394) : Point(floor(a), 394);
            titleAt = c.heading == Heading::CloudSave
                          ? Point(floor(a + c.iconWidth + 6 - 5), 394)
                          : Point(floor(a + 6 + c.iconWidth * 0.5f), 394);
        }
        EXPECT_EQ(icon->getParent(), panel.get()) << c.what;
        EXPECT_EQ(icon->getPosition(), iconAt) << c.what;
        EXPECT_EQ(icon->getScale(), 0.5f) << c.what;
        EXPECT_EQ(title->getPosition(), titleAt) << c.what;

        Label* message = LabelWithText(probe, panel, c.text);
        // The label is expected even when the text is empty, with the same box and place as a
        // filled one.
        ASSERT_NE(message, nullptr) << c.what;
        EXPECT_EQ(message->getDimensions(), Size(c.messageBox, 100)) << c.what;
        EXPECT_EQ(message->getPosition(), Point(pw / 2 - c.messageBox / 2, 62)) << c.what;

        const std::vector<Point> at = c.buttonsAt(pw, c.buttons);
        for (std::size_t i = 0; i < at.size(); ++i) {
            // A button gets its touches through a Menu, so it must be a child of one, and that
            // menu a child of the panel. The positions below are therefore relative to the menu.
            EXPECT_NE(dynamic_cast<Menu*>(buttons[i]->getParent()), nullptr) << c.what << " " << i;
            EXPECT_EQ(buttons[i]->getParent()->getParent(), panel.get()) << c.what << " " << i;
            EXPECT_EQ(buttons[i]->getPosition(), at[i]) << c.what << " button " << i;
        }
        // Applies to the dialog that is handed four buttons and shows two. The third must be left
        // without a parent instead of being added out of sight.
        if (c.buttons.size() > at.size()) {
            EXPECT_EQ(buttons[2]->getParent(), nullptr) << c.what << ": the dialog has two";
        }

        // The key is found by its picture, so the same search also proves that it is absent from
        // the other panels.
        Node* key = nullptr;
        for (const auto& child : panel->getChildren())
            if (child->getPictureName() == "Key.png")
                key = child.get();
        EXPECT_EQ(key != nullptr, c.key) << c.what;
        if (key) {
            EXPECT_EQ(key->getScale(), 0.8f);
            // Centring has to use the scaled width: a key 50 wide is drawn 40 wide and starts 20
            // left of the middle.
            EXPECT_EQ(key->getPosition(),
                      Point(pw / 2 - key->getContentSize().width * 0.8f / 2, 130));
            EXPECT_GT(key->numberOfRunningActions(), 0u) << "it bobs";
        }
    }
}

TEST_F(PopupBuildersTest, LongAndEmptyTextsStayInTheirRoom) {
    // Forty copies of a sentence of 45 characters make 1800, far more than the box holds at the
    // normal size.
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "Every zombie defeated counts for this stage. ";
    const std::string longTitle = "A heading far too long for any popup of this game";
    MenuItem* ok = Button({100, 40});
    const RefPtr<Sprite> panel =
        Helper().GetPopUp1BtnSprite(Box({60, 66}), longTitle, longText, ok);
    const float pw = panel->getContentSize().width;

    Label* message = LabelWithText(probe, panel, longText);
    ASSERT_NE(message, nullptr);
    EXPECT_LT(message->getFontSize(), 14) << "set smaller";
    // The message label has a fixed box, so its own height does not tell how much room the text
    // needs. This second label has the same font and width but no fixed height, so it grows with
    // the lines.
    Label* measure = Label::create(longText, message->getFontName(), message->getFontSize(),
                                   {message->getDimensions().width, 0}, TextHAlignment::Center);
    // At the smallest permitted size the text is not reduced further and may still be too tall, so
    // its height is checked only above that size.
    if (message->getFontSize() > kMinFitFontSize) {
        EXPECT_LE(measure->getContentSize().height, 100) << "every line inside the box";
    }
    EXPECT_GE(message->getPositionY(), ok->getPositionY() + ok->getContentSize().height)
        << "the box stays above the button";

    Label* title = LabelWithText(probe, panel, longTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_LT(title->getScale(), 1);
    // The content size does not include the scale, so the visible right edge is the position plus
    // the scaled width.
    EXPECT_LE(title->getPositionX() + title->getContentSize().width * title->getScale(), pw)
        << "the heading stays on the panel";
    EXPECT_GE(title->getPositionX(), 0);

    // Nothing to say at all: the panel is built all the same.
    const RefPtr<Sprite> empty = Helper().GetPopUp1BtnSprite(nullptr, "", "", Button({100, 40}));
    EXPECT_NE(empty, nullptr);
    // The guard does not depend on an icon or a text, so even a bare panel blocks what lies behind
    // it.
    EXPECT_TRUE(HasGuard(empty));
}

TEST_F(PopupBuildersTest, PanelsAreBuiltWhenTheirPicturesAreMissing) {
    // A resource folder with nothing but the fallback picture.
    const std::filesystem::path only = folder() / "only_blank";
    std::filesystem::create_directories(only);
    const char* resources = std::getenv("ZX_RESOURCES");
    // Building a path from a null pointer is undefined, so the test stops here when the variable
    // is not set.
    ASSERT_NE(resources, nullptr);
    std::filesystem::copy_file(std::filesystem::path(resources) / "hd" / "blank.png",
                               only / "blank.png");
    // Pictures loaded by earlier tests would still be served from the cache, and the new search
    // path would have no effect on them.
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::getInstance()->setSearchPaths({only.string()});
    // The panels are built by functions called in the loop, after the cache and the path have been
    // changed. The second and third differ in the text alone, since an empty one can select
    // another panel picture.
    const std::vector<std::function<Sprite*()>> builders = {
        [] {
            return Helper().GetPopUp1BtnSprite(Box({40, 40}), "t", "x", Button({90, 40}));
        },
        [] {
            return Helper().GetPopUp2BtnSprite(Box({40, 40}), "t", "x", Button({90, 40}),
                                               Button({90, 40}), Button({40, 40}),
                                               Button({90, 40}));
        },
        [] {
            return Helper().GetPopUp2BtnSprite(Box({40, 40}), "t", "", Button({90, 40}),
                                               Button({90, 40}), Button({40, 40}),
                                               Button({90, 40}));
        },
        [] {
            return Helper().GetPopUp2BtnSprite2(Box({40, 40}), "t", "x", Button({90, 40}),
                                                Button({90, 40}));
        },
    };
    for (const auto& build : builders) {
        const RefPtr<Sprite> panel = build();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getPictureName(), "blank.png");
        EXPECT_TRUE(HasGuard(panel));
        // The buttons must survive the fallback, or a modal panel would leave the player with no
        // way to close it.
        EXPECT_FALSE(test::ScreenProbe().menuItems(panel).empty());
    }
}

} // namespace
} // namespace zx::game
