#include "game/records/GameData.h"

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "game/app/Commons.h"
#include "game/records/RecordKeys.h"

namespace zx::game {

GameData* GameData::CreateInstance() {
    static GameData* instance = new GameData();
    return instance;
}

bool GameData::IsInitData(const std::string& key) const {
    const std::string stored =
        UserDefault::getInstance()->getStringForKey(key, Commons::Encode_data(kNoData));
    return Commons::Decode_data(stored) != kNoData;
}

bool GameData::SaveData(const std::string& key, const Dictionary* dict) {
    const std::string json = Json::stringFromDictionary(dict);
    ZX_LOGI("SaveData B=>%s", json.c_str());
    const std::string encoded = Commons::Encode_data(json);
    ZX_LOGI("SaveData A=>%s", encoded.c_str());
    if (encoded.empty()) {
        ZX_LOGW("SaveData: the encoding of \"%s\" came back empty; the stored entry is kept",
                key.c_str());
        return false;
    }
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey(key, encoded);
    return store->flush();
}

void GameData::ClearData(const std::string& key) {
    const std::string encoded = Commons::Encode_data(kNoData);
    if (encoded.empty()) {
        ZX_LOGW("ClearData: the encoding came back empty; \"%s\" is kept", key.c_str());
        return;
    }
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey(key, encoded);
    store->flush();
}

std::string GameData::GetDataStr(const std::string& key) const {
    return Commons::Decode_data(UserDefault::getInstance()->getStringForKey(key, ""));
}

Dictionary* GameData::LoadData(const std::string& key) {
    const std::string raw = UserDefault::getInstance()->getStringForKey(key, "");
    const std::string text = Commons::Decode_data(raw);
    Dictionary* dict = text.empty() ? nullptr : Json::dictionaryFromString(text);
    if (!dict) {
        ZX_LOGW("LoadData: \"%s\" does not hold a readable record; defaults are used", key.c_str());
        KeepUnreadable(key, raw);
    }
    return dict;
}

void GameData::KeepUnreadable(const std::string& key, const std::string& raw) {
    if (raw.empty())
        return;
    UserDefault* store = UserDefault::getInstance();
    const std::string aside = key + ".unreadable";
    if (store->hasKey(aside))
        return; // the first unreadable copy is the one worth keeping
    store->setStringForKey(aside, raw);
    store->flush();
    ZX_LOGW("LoadData: the unreadable \"%s\" entry is kept as \"%s\"", key.c_str(), aside.c_str());
}

} // namespace zx::game
