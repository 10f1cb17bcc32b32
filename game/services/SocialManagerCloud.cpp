// The cloud copy of the saved state: one JSON object holding every record's
// stored text, written from the save store and applied back all or nothing.
#include "game/services/SocialManager.h"

#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/scene/Director.h"
#include "game/app/Commons.h"
#include "game/records/GameData.h"
#include "game/records/Record.h"
#include "game/records/RecordKeys.h"
#include "game/scenes/FirstScene.h"
#include "game/services/GameHelper.h"
#include "game/services/HostRequests.h"
#include "game/services/RecordTable.h"
#include "host/HostBridge.h"

namespace zx::game {
namespace {

// A downloaded copy is logged, but a huge one (garbage) only in part.
constexpr std::size_t kLoggedCopyLimit = 16 * 1024;

std::string ForLog(const std::string& text) {
    if (text.size() <= kLoggedCopyLimit)
        return text;
    return text.substr(0, kLoggedCopyLimit) + "... (" + std::to_string(text.size()) + " bytes)";
}

} // namespace

std::string SocialManager::BuildCloudText() {
    std::string text = "{";
    for (const RecordTable::Entry* r : RecordTable::CloudRows()) {
        const std::string stored = r->record().DataToString();
        if (RefPtr<Dictionary> check = Json::dictionaryFromString(stored); !check) {
            ZX_LOGE("CLOUD_SAVE: the stored \"%s\" is not a record; nothing is sent", r->key);
            return {};
        }
        if (text.size() > 1)
            text += ", ";
        text += '"';
        text += r->key;
        text += "\":";
        text += stored;
    }
    text += '}';
    return text;
}

void SocialManager::SaveDataForCloud() {
    RecordTable::SaveAll();
    const std::string text = BuildCloudText();
    if (text.empty())
        return;
    ZX_LOGI("CLOUD_SAVE save sucess : %s", text.c_str());
    TellHost("SaveDataForCloud", {text});
}

void SocialManager::LoadDataForCloud() {
    bCloudLoadWait = true;
    TellHost("LoadDataForCloud");
}

void SocialManager::CheckLoadDataForCloud() {
    if (!bCloudLoadWait)
        return;
    const std::string answer = AskHostOr("CheckLoadDataForCloud", {}, "0");
    ZX_LOGI("CheckLoadDataForCloud %s", answer.c_str());
    if (answer != "1")
        return;
    bCloudLoadWait = false;
    LoadDataSuccess();
    Commons::HideSystemLoadingUI();
}

void SocialManager::LoadDataSuccess() {
    const std::string text = AskHostOr("LoadDataSuccess", {}, "0");
    if (text == kHostNothingData) {
        ZX_LOGI("CLOUD_SAVE: the cloud holds no save");
        return;
    }
    ZX_LOGI("CLOUD_SAVE load sucess : %s", ForLog(text).c_str());
    if (!ApplyCloudText(text))
        return;
    GameHelper::CreateInstance()->bGoMap = false;
    Director::getInstance()->replaceScene(CreateFirstScene());
}

bool SocialManager::ApplyCloudText(const std::string& text) {
    // Everything is checked before anything is touched: a copy that is not
    // whole is refused as a whole.
    const RefPtr<Dictionary> copy = Json::dictionaryFromString(text);
    if (!copy) {
        ZX_LOGE("CLOUD_SAVE: the cloud copy is not a JSON object; nothing is restored");
        return false;
    }
    std::vector<std::pair<Record*, std::string>> updates;
    for (const RecordTable::Entry* r : RecordTable::CloudRows()) {
        const Dictionary* member = copy->objectForKey<Dictionary>(r->key);
        if (!member) {
            ZX_LOGE("CLOUD_SAVE: %s \"%s\" in the cloud copy; nothing is restored",
                    copy->objectForKey(r->key) ? "no record object under" : "no", r->key);
            return false;
        }
        Record& record = r->record();
        if (!record.GetDictionary()) {
            ZX_LOGE("CLOUD_SAVE: \"%s\" is not loaded; nothing is restored", r->key);
            return false;
        }
        if (!record.Fits(*member)) {
            ZX_LOGE("CLOUD_SAVE: \"%s\" holds a number out of range; nothing is restored", r->key);
            return false;
        }
        updates.emplace_back(&record, Json::stringFromDictionary(member));
    }

    // What is in memory now (play since the last save) is stored first, so
    // that a restore that cannot be written loses nothing of it.
    RecordTable::SaveAll();
    GameData* store = GameData::CreateInstance();
    GameData::Batch batch; // every record or none, on disk and in the store
    bool stored = true;
    for (const auto& [record, recordText] : updates) {
        record->SetData(recordText, true);
        record->SaveData();
        // The store must now hold exactly what the record holds; if a write
        // did not happen (the host could not encode it) the copy is undone.
        if (store->GetDataStr(record->GetKey()) !=
            Json::stringFromDictionary(record->GetDictionary())) {
            ZX_LOGE("CLOUD_SAVE: \"%s\" could not be stored; the previous records are kept",
                    record->GetKey().c_str());
            stored = false;
            break;
        }
    }
    if (!stored || !batch.Commit()) {
        if (stored)
            ZX_LOGE("CLOUD_SAVE: the restored records could not be written; the previous "
                    "records are kept");
        batch.Undo();
        RecordTable::InitAll();
        return false;
    }
    RecordTable::InitAll();
    return true;
}

} // namespace zx::game
