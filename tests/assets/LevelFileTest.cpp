// The hero-level catalogue as the level record reads it: root "corvelinde",
// then "items", then one "item" per level with "level_id", "price" and "hp".

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "tests/assets/AssetChecks.h"

namespace zx::assettest {
namespace {

// Succeeds only when the element exists and strtol consumes its whole text, so "12a" and an empty
// element both fail. A missing element is no special case: pugixml hands back an empty string for
// it, never null. value is overwritten even when the result is false.
bool readInteger(const pugi::xml_node& item, const char* element, long& value) {
    const pugi::xml_node node = item.child(element);
    const std::string text = node.text().get();
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return node && !text.empty() && *end == '\0';
}

TEST(LevelFile, LoadsWithAscendingLevelsThatCostAndGiveMore) {
    const std::optional<std::string> text = readFile(resourcesDir() / "data" / "level.xml");
    ASSERT_TRUE(text) << "data/level.xml is not built";
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(text->data(), text->size(), pugi::parse_default, pugi::encoding_auto);
    ASSERT_TRUE(result) << result.description() << " at offset " << result.offset;
    ASSERT_EQ(std::string(doc.document_element().name()), "corvelinde");

    // These seeds let the first item through the comparisons below: id 1 is above 0, and price 0
    // is not below -1.
    long previousId = 0;
    long previousPrice = -1;
    long previousHp = 0;
    int count = 0;
    for (const pugi::xml_node item : doc.child("corvelinde").child("items").children("item")) {
        ++count;
        long id = 0;
        long price = 0;
        long hp = 0;
        // The id is read first because the later messages name the level by it.
        ASSERT_TRUE(readInteger(item, "level_id", id)) << "item " << count;
        ASSERT_TRUE(readInteger(item, "price", price)) << "level " << id;
        ASSERT_TRUE(readInteger(item, "hp", hp)) << "level " << id;
        // Ids must strictly rise, so a duplicate fails, while price and hp may stay equal from one
        // level to the next.
        EXPECT_GT(id, previousId) << "level ids must ascend";
        EXPECT_GE(price, previousPrice) << "level " << id;
        EXPECT_GE(hp, previousHp) << "level " << id;
        EXPECT_GT(hp, 0) << "level " << id;
        EXPECT_LE(price, 2147483647L) << "prices are read as 32-bit integers";
        if (count == 1) {
            EXPECT_EQ(id, 1) << "a new player starts at level 1, which must exist";
            EXPECT_EQ(price, 0) << "the starting level is free";
        }
        previousId = id;
        previousPrice = price;
        previousHp = hp;
    }
    // A wrong element name on the path gives an empty range rather than an error, so the loop
    // would check nothing; this count catches that.
    EXPECT_GE(count, 10);
}

} // namespace
} // namespace zx::assettest
