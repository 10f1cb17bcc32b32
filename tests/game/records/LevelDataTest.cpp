/*
 * Checks how the level list is read from XML and what a failed read reports. A test uses the
 * resources the fixture set up or a small file that useLevelFile writes into a private folder and
 * makes the resource root. The list then comes from LoadData on a record or straight from
 * LoadDataFromXML, and levels() turns it into plain structs that compare by value. Failures show
 * up in the captured log lines and the recorded message boxes; both accumulate, so a test that
 * loads several bad files has to empty them between cases.
 */
#include "game/records/LevelData.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/platform/MessageBox.h"
#include "game/records/LevelItem.h"
#include "game/records/RecordKeys.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

class LevelDataTest : public test::RecordsFixture {
protected:
    // Points the resources at a folder holding only this level file.
    void useLevelFile(const std::string& content) {
        const std::filesystem::path root = folder() / "res";
        std::filesystem::create_directories(root / "data");
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before a reader opens it. Binary mode writes the bytes exactly as given.
        std::ofstream(root / "data" / "level.xml", std::ios::binary) << content;
        FileUtils::getInstance()->setResourceRoot(root.string());
    }
    struct Level {
        int id, price, hp;
        bool operator==(const Level&) const = default;
    };
    static std::vector<Level> levels(const Array* list) {
        std::vector<Level> out;
        for (Ref* o : *list) {
            // The cast is unchecked, so the list may hold nothing but LevelItem objects.
            const auto* item = static_cast<LevelItem*>(o);
            out.push_back({item->nLevelId, item->nPrice, item->nHp});
        }
        return out;
    }
};

TEST_F(LevelDataTest, TheShippedFileGivesAscendingLevelsStartingAtTheFreeFirstLevel) {
    LevelData d(kKeyLevel);
    d.LoadData();
    EXPECT_EQ(d.nNowLevel, 1);
    const std::vector<Level> list = levels(d.arLevelList);
    // Stops the test before front() would touch an empty list, and makes sure the loop below
    // compares at least one pair.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.front(), (Level{1, 0, 100}));
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_GT(list[i].id, list[i - 1].id);
    EXPECT_TRUE(MessageBox::recorded().empty());
}

TEST_F(LevelDataTest, ItemsAreReadInOrderAndAMissingElementReadsAsZero) {
    // The third item has its elements out of order, an attribute and an element that are skipped,
    // a space before the 3, which still reads as 3, and a price of "x9", which reads as 0. Level
    // 99 sits outside the items element and must not appear.
    useLevelFile("<?xml version=\"1.0\"?>\n<corvelinde><items>"
                 "<item><level_id>1</level_id><price>0</price><hp>100</hp></item>"
                 "<item><level_id>2</level_id><price>150</price></item>"
                 "<item note=\"ignored\"><hp>7</hp><level_id> 3</level_id><extra/>"
                 "<price>x9</price></item>"
                 "</items><other><item><level_id>99</level_id></item></other></corvelinde>");
    RefPtr<Array> list = LevelData::LoadDataFromXML("level");
    EXPECT_EQ(levels(list), (std::vector<Level>{{1, 0, 100}, {2, 150, 0}, {3, 0, 7}}));
    EXPECT_TRUE(MessageBox::recorded().empty());
}

TEST_F(LevelDataTest, AFileThatDoesNotParseGivesTheErrorLinesTheBoxAndAnEmptyList) {
    struct Case {
        const char* name;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"truncated", "<corvelinde><items><item><level_id>1</level_id></item>"},
        {"empty", ""},
        {"mismatched tags", "<corvelinde><items></corvelinde></items>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useLevelFile(c.content);
        logLines.clear();
        MessageBox::clearRecorded();
        LevelData d(kKeyLevel);
        d.LoadData();
        EXPECT_TRUE(d.arLevelList->empty());
        bool description = false, offset = false;
        for (const std::string& l : logLines) {
            // A search limited to position 0 is a prefix test, since the rest of the line varies
            // with the error.
            description |= l.rfind("Error description: ", 0) == 0;
            offset |= l.rfind("Error offset: ", 0) == 0;
        }
        EXPECT_TRUE(description);
        EXPECT_TRUE(offset);
        const auto boxes = MessageBox::recorded();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Error");
        EXPECT_EQ(boxes[0].message, "Can't load xml data");
    }
}

TEST_F(LevelDataTest, AMissingFileIsAnErrorToo) {
    FileUtils::getInstance()->setResourceRoot((folder() / "nowhere").string());
    RefPtr<Array> list = LevelData::LoadDataFromXML("level");
    EXPECT_TRUE(list->empty());
    ASSERT_EQ(MessageBox::recorded().size(), 1u);
    EXPECT_EQ(MessageBox::recorded()[0].message, "Can't load xml data");
}

TEST_F(LevelDataTest, TheReportedOffsetIsWhereTheReaderStopped) {
    // The reader stops at the closing tag that does not match.
    useLevelFile("<corvelinde></items>");
    LevelData::LoadDataFromXML("level");
    EXPECT_TRUE(logged("Error description: Start-end tags mismatch"));
    // The offset counts from zero: the opening tag takes 0 to 11, "</" takes 12 and 13, so 14 is
    // the first letter of the mismatched name.
    EXPECT_TRUE(logged("Error offset: 14"));
}

} // namespace
} // namespace zx::game
