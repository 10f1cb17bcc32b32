#include "game/records/LevelData.h"

#include <vector>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "game/app/Commons.h"
#include "game/records/LevelItem.h"

namespace zx::game {
namespace {

int ChildInt(const pugi::xml_node& item, const char* name) {
    // A missing element has no text, which reads as 0.
    return Commons::StringToInt(item.child(name).child_value());
}

} // namespace

LevelData::LevelData(std::string key) : Record(std::move(key)), arLevelList(Array::create()) {}

void LevelData::Fields(RecordFields& f) {
    f.Int("nNowLevel", nNowLevel, 1);
}

void LevelData::AfterLoad() {
    arLevelList = LoadDataFromXML("level");
}

Array* LevelData::LoadDataFromXML(const std::string& name) {
    Array* list = Array::create();
    const std::vector<unsigned char> data =
        FileUtils::getInstance()->getDataFromFile("data/" + name + ".xml");
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(data.data(), data.size(), pugi::parse_default, pugi::encoding_auto);
    // A failed parse can still leave part of a tree behind; none of it is
    // trusted, so a broken file never gives a half catalogue.
    if (!result) {
        ZX_LOGE("Error description: %s", result.description());
        ZX_LOGE("Error offset: %d", static_cast<int>(result.offset));
        messageBox("Can't load xml data", "Error");
        return list;
    }
    for (const pugi::xml_node& item : doc.child("corvelinde").child("items").children("item")) {
        list->addObject(LevelItem::create(ChildInt(item, "level_id"), ChildInt(item, "price"),
                                          ChildInt(item, "hp")));
    }
    return list;
}

} // namespace zx::game
