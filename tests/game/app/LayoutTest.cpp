/*
 * Checks three ways of making text fit: scaling a label to a width, lowering the font size of a
 * boxed label, and placing a counter on its bar. The tests measure real labels and derive the
 * expected values from those measurements, so they hold for whatever width the font gives.
 */
#include "game/app/Layout.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "game/app/Commons.h"
#include "tests/support/SceneFixture.h"

namespace zx::game {
namespace {

class LayoutTest : public test::SceneFixture {};

TEST_F(LayoutTest, ALabelIsShrunkToItsRoomAndNeverEnlarged) {
    Label* label = Label::create("1,234,567", "Thonburi", 23);
    const float natural = label->getContentSize().width;
    struct Case {
        float room;
        float scale;
    };
    // Half the natural width gives scale 0.5. A room of zero or less counts as no limit and leaves
    // the scale at 1.
    const Case cases[] = {
        {natural / 2, 0.5f}, {natural * 2, 1}, {natural, 1}, {0, 1}, {-5, 1},
    };
    for (const Case& c : cases) {
        // Keeps the cases independent; that the function itself undoes an older scale is tested
        // after the loop.
        label->setScale(1);
        EXPECT_FLOAT_EQ(FitLabelToWidth(*label, c.room), c.scale) << c.room;
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scale) << c.room;
        EXPECT_FLOAT_EQ(label->getScaleY(), c.scale) << "evenly";
    }
    label->setScale(0.3f); // a shrink from an earlier, longer text is undone
    FitLabelToWidth(*label, natural * 3);
    EXPECT_FLOAT_EQ(label->getScale(), 1);
}

TEST_F(LayoutTest, ABoxedTextIsSetSmallerUntilEveryLineFits) {
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "The dead have risen and walk the hills. ";
    Label* label = Label::create(text, "Thonburi", 14, {264, 100}, TextHAlignment::Center,
                                 TextVAlignment::Center);
    FitLabelToBox(*label);
    EXPECT_LT(label->getFontSize(), 14);
    EXPECT_EQ(label->getDimensions(), Size(264, 100)) << "the box is kept";
    // The boxed label keeps reporting its box, so the text's own height is taken from a second
    // label with the same width and a height of 0, which leaves it free to grow.
    Label* measured =
        Label::create(text, "Thonburi", label->getFontSize(), {264, 0}, TextHAlignment::Center);
    EXPECT_LE(measured->getContentSize().height, 100);
    // One size more must overflow the 100, which pins the result to the largest size that fits, in
    // steps of 1.
    Label* oneSizeUp =
        Label::create(text, "Thonburi", label->getFontSize() + 1, {264, 0}, TextHAlignment::Center);
    EXPECT_GT(oneSizeUp->getContentSize().height, 100) << "no smaller than it must be";

    Label* fits = Label::create("Short.", "Thonburi", 14, {264, 100}, TextHAlignment::Center,
                                TextVAlignment::Center);
    FitLabelToBox(*fits);
    EXPECT_EQ(fits->getFontSize(), 14);

    // Six times the long text in a 100 by 20 box cannot fit at any allowed size, so the search has
    // to stop at the floor.
    Label* endless = Label::create(text + text + text + text + text + text, "Thonburi", 14,
                                   {100, 20}, TextHAlignment::Center, TextVAlignment::Center);
    FitLabelToBox(*endless);
    EXPECT_EQ(endless->getFontSize(), kMinFitFontSize) << "a floor, not a loop without end";
}

TEST_F(LayoutTest, ACounterLabelEndsBeforeItsBarsEnd) {
    Sprite* bar = Commons::CreateSprite("Wt_GoldBar.png");
    // The 130 and 15 used below come from this picture's size, so a changed picture fails here
    // first.
    ASSERT_EQ(bar->getContentSize(), Size(130, 30));
    for (const char* text : {"0", "1,234,567", "999,999,999", "900,000,000,000"}) {
        Label* label = Commons::CreateLabel(text, "Thonburi", 23);
        FitCounterLabel(*label, *bar, 25);
        const float width = label->getContentSize().width * label->getScale();
        const float height = label->getContentSize().height * label->getScale();
        EXPECT_EQ(label->getPositionX(), 25) << text;
        // The content size ignores scale, hence the products above. The label starts at 25 and
        // must leave kCounterEndRoom free before 130; the 0.01 absorbs float rounding.
        EXPECT_LE(25 + width, 130 - kCounterEndRoom + 0.01f) << text;
        // Position plus half the height is the middle only if the label is anchored at its bottom
        // edge; half of the bar's 30 is 15.
        EXPECT_FLOAT_EQ(label->getPositionY() + height / 2, 15) << text << " is centred";
    }
}

} // namespace
} // namespace zx::game
