/*
 * Fills a key-to-text map once, at construction, and afterwards only answers look-ups from it. The
 * constructor tries the wanted language and then English; load() leaves the map alone until a file
 * has parsed completely, so a refused file contributes no texts.
 */
#include "host/desktop/TextTable.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <cjson/cJSON.h>

#include "engine/base/Log.h"

namespace zx {

TextTable::TextTable(const std::string& resourceFolder, const std::string& language) {
    const std::string folder = resourceFolder + "/texts/";
    if (load(folder + language + ".json")) {
        loaded_ = language;
        return;
    }
    // When "en" was asked for, the first attempt already read this file, so it is not tried twice.
    if (language != "en" && load(folder + "en.json")) {
        ZX_LOGW("host: no texts for language \"%s\"; using English", language.c_str());
        loaded_ = "en";
        return;
    }
    ZX_LOGE("host: no texts in %s; every text falls back to its default", folder.c_str());
}

bool TextTable::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string data = buffer.str();
    const char* end = nullptr;
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> json(cJSON_ParseWithOpts(data.c_str(), &end, 1),
                                                         &cJSON_Delete);
    // The end check catches a NUL byte inside the file, which would stop the parse early.
    if (!json || !cJSON_IsObject(json.get()) || end != data.c_str() + data.size()) {
        ZX_LOGE("host: text file %s is not a JSON object", path.c_str());
        return false;
    }
    texts_.clear();
    for (const cJSON* item = json->child; item != nullptr; item = item->next) {
        // A number or nested object costs only its own key; the other texts still load.
        if (!cJSON_IsString(item)) {
            ZX_LOGW("host: text \"%s\" in %s is not a text; skipped", item->string, path.c_str());
            continue;
        }
        // Duplicate keys: the first one counts, as in every other JSON look-up.
        texts_.emplace(item->string, item->valuestring);
    }
    return true;
}

std::string TextTable::text(std::string_view key, std::string_view fallback) const {
    const auto found = texts_.find(std::string(key));
    // A text that is present but empty is returned as it is.
    return found != texts_.end() ? found->second : std::string(fallback);
}

} // namespace zx
