#include "game/services/RecordTable.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <cxxabi.h>

#include <gtest/gtest.h>

#include "engine/platform/UserDefault.h"
#include "game/records/GameData.h"
#include "game/records/Record.h"
#include "tests/game/services/ServicesFixture.h"

namespace zx::game {
namespace {

// The class name of a record as the sources spell it.
std::string ClassName(const Record& record) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(record).name(), nullptr, nullptr, &status), std::free);
    std::string text = status == 0 ? name.get() : typeid(record).name();
    const std::size_t colon = text.rfind("::");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

// Every class of the game's sources that derives from Record.
std::set<std::string> RecordClassesInSources() {
    const std::regex declaration(R"(class\s+(\w+)\s+(?:final\s+)?:\s*public\s+Record\b)");
    std::set<std::string> found;
    const std::filesystem::path game = std::filesystem::path(std::getenv("ZX_SOURCE_DIR")) / "game";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game)) {
        if (entry.path().extension() != ".h")
            continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        for (std::sregex_iterator m(text.begin(), text.end(), declaration), end; m != end; ++m)
            found.insert((*m)[1]);
    }
    return found;
}

std::vector<std::string> Keys(std::span<const RecordTable::Entry> rows) {
    std::vector<std::string> keys;
    for (const RecordTable::Entry& e : rows)
        keys.emplace_back(e.key);
    return keys;
}

class RecordTableTest : public test::ServicesTest {};

TEST_F(RecordTableTest, EveryRecordClassOfTheGameHasALine) {
    std::set<std::string> inTable;
    for (const RecordTable::Entry& e : RecordTable::Rows())
        EXPECT_TRUE(inTable.insert(ClassName(e.record())).second)
            << ClassName(e.record()) << " has two lines";
    const std::set<std::string> declared = RecordClassesInSources();
    EXPECT_EQ(declared.size(), 11u) << "the scan of the sources found the records";
    EXPECT_EQ(inTable, declared);
}

TEST_F(RecordTableTest, EachLineLoadsAndSavesTheRecordItNames) {
    for (const RecordTable::Entry& e : RecordTable::Rows()) {
        SCOPED_TRACE(e.key);
        EXPECT_FALSE(UserDefault::getInstance()->hasKey(e.key));
        e.init();
        Record& record = e.record();
        EXPECT_EQ(record.GetKey(), e.key);
        ASSERT_NE(record.GetDictionary(), nullptr) << "loaded by its line's init";
        EXPECT_TRUE(GameData::CreateInstance()->IsInitData(e.key)) << "defaults stored at once";
    }
}

// Energy comes first so that its time away is credited before anything reads
// it; the cloud text has its own order, pinned by the cloud tests.
TEST_F(RecordTableTest, ManagersStartAndRecordsSaveInTheFixedOrder) {
    const std::vector<std::string> order = {"Energy",     "Money",  "Social",       "Level",
                                            "GameHelper", "Ad",     "CrossPromote", "HeroWeapon",
                                            "HeroSkill",  "Invest", "Stage"};
    EXPECT_EQ(Keys(RecordTable::Rows()), order);

    // What the save of the whole state hands the host, one record after the
    // other, is what each entry of the store then holds.
    Launch();
    host.clear();
    GameApp::SaveDataAll();
    const auto encoded = host.callsOf("Encode_data");
    ASSERT_EQ(encoded.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(encoded[i].args.at(0), GameData::CreateInstance()->GetDataStr(order[i]))
            << "save " << i << " is " << order[i];
}

} // namespace
} // namespace zx::game
