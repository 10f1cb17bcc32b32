/*
 * Converts between the engine's Dictionary trees and JSON text, with a cJSON tree as the middle
 * step in both directions. Writing recurses through toJson and dictionaryToJson, which leave out a
 * value they cannot express and go on, and then prints the finished tree. Reading parses and
 * checks the whole text first and only then builds engine objects through fromJson and
 * objectFromJson, so a refused text yields no partial dictionary. No state is kept between calls.
 */
#include "engine/base/Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <cjson/cJSON.h>

#include "engine/base/Log.h"
#include "engine/base/Value.h"

namespace zx {
namespace {

// Deeper than cJSON will parse back is never written (and a dictionary that
// contains itself stops here instead of overflowing the stack).
constexpr int kMaxDepth = CJSON_NESTING_LIMIT - 1;

// Every integer up to this magnitude is exactly representable as a double.
constexpr double kExactIntegerLimit = 9007199254740992.0; // 2^53

// Only roots are held this way: an item added to a parent belongs to that parent and is freed with
// it.
struct JsonDeleter {
    void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

cJSON* toJson(const Ref* value, int depth, std::string_view where);

// Null only when cJSON cannot allocate the object, which stringFromDictionary reports as out of
// memory for the root.
cJSON* dictionaryToJson(const Dictionary& dict, int depth) {
    cJSON* object = cJSON_CreateObject();
    if (!object)
        return nullptr;
    for (const Dictionary::Entry& e : dict) {
        // A null item was skipped or could not be allocated; its key is then left out, not written
        // as null.
        if (cJSON* item = toJson(e.value.get(), depth + 1, e.key))
            cJSON_AddItemToObject(object, e.key.c_str(), item);
    }
    return object;
}

// where is the nearest dictionary key and serves the log lines alone; array elements report the
// key of their array. A null value matches none of the casts and ends at the last warning.
cJSON* toJson(const Ref* value, int depth, std::string_view where) {
    if (depth > kMaxDepth) {
        ZX_LOGE("Json: \"%.*s\" nested deeper than %d levels, skipped",
                static_cast<int>(where.size()), where.data(), kMaxDepth);
        return nullptr;
    }
    if (auto* n = dynamic_cast<const Number*>(value)) {
        const double d = n->doubleValue();
        if (!std::isfinite(d)) {
            ZX_LOGW("Json: \"%.*s\" is not a finite number, skipped",
                    static_cast<int>(where.size()), where.data());
            return nullptr;
        }
        // A raw item is printed verbatim, so the digits chosen by numberText reach the output
        // unchanged.
        return cJSON_CreateRaw(Json::numberText(d).c_str());
    }
    if (auto* s = dynamic_cast<const String*>(value)) {
        if (s->getString().find('\0') != std::string::npos)
            ZX_LOGW("Json: \"%.*s\" holds a NUL byte; the text is cut there",
                    static_cast<int>(where.size()), where.data());
        return cJSON_CreateString(s->getCString());
    }
    if (auto* b = dynamic_cast<const Bool*>(value))
        return cJSON_CreateBool(b->getValue());
    if (auto* a = dynamic_cast<const Array*>(value)) {
        cJSON* array = cJSON_CreateArray();
        if (!array)
            return nullptr;
        // A skipped element leaves no gap: 1, NaN, 3 is written as two elements, with 3 at index
        // 1.
        for (Ref* element : *a)
            if (cJSON* item = toJson(element, depth + 1, where))
                cJSON_AddItemToArray(array, item);
        return array;
    }
    // The depth is passed on unchanged because dictionaryToJson adds the level for its members.
    if (auto* d = dynamic_cast<const Dictionary*>(value))
        return dictionaryToJson(*d, depth);
    ZX_LOGW("Json: \"%.*s\" holds a value of a kind JSON cannot carry, skipped",
            static_cast<int>(where.size()), where.data());
    return nullptr;
}

// A number the text writes beyond the range of a double ("1e999") reads as
// an infinity; no such value is ever written, so a text holding one is not
// one of ours and is refused whole rather than read as some other number.
bool allFinite(const cJSON* item) {
    // Siblings are walked by the loop and only nesting recurses, so stack use follows the depth
    // cJSON accepted, not the number of members.
    for (; item; item = item->next) {
        if (cJSON_IsNumber(item) && !std::isfinite(item->valuedouble))
            return false;
        if (item->child && !allFinite(item->child))
            return false;
    }
    return true;
}

Ref* fromJson(const cJSON* item);

Dictionary* objectFromJson(const cJSON* object) {
    Dictionary* dict = Dictionary::create();
    for (const cJSON* child = object->child; child; child = child->next) {
        if (!child->string)
            continue;
        // Only keys already stored count as duplicates. A null stores nothing, so {"a":null,"a":2}
        // gives 2.
        if (dict->objectForKey(child->string)) {
            ZX_LOGW("Json: duplicate key \"%s\", the first is kept", child->string);
            continue;
        }
        if (Ref* value = fromJson(child))
            dict->setObject(value, child->string);
    }
    return dict;
}

Ref* fromJson(const cJSON* item) {
    if (cJSON_IsNumber(item))
        return Number::createWithDouble(item->valuedouble);
    if (cJSON_IsString(item))
        return String::create(item->valuestring ? item->valuestring : "");
    if (cJSON_IsBool(item))
        return Bool::create(cJSON_IsTrue(item));
    if (cJSON_IsArray(item)) {
        Array* array = Array::create();
        for (const cJSON* child = item->child; child; child = child->next)
            if (Ref* value = fromJson(child))
                array->addObject(value);
        return array;
    }
    if (cJSON_IsObject(item))
        return objectFromJson(item);
    return nullptr; // null
}

} // namespace

std::string Json::numberText(double value) {
    char buffer[40];
    // The limit keeps %.0f to at most 16 digits, well inside the buffer; an integral 1e300 goes on
    // to the %g forms.
    if (std::trunc(value) == value && std::fabs(value) <= kExactIntegerLimit) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    // 0.1 reads back at 15 digits and stays 0.1, while 0.1 + 0.2 prints as 0.3 at both 15 and 16
    // and falls through. Seventeen digits restore any finite double, so the last form needs no
    // check.
    for (int precision : {15, 16}) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value)
            return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string Json::stringFromDictionary(const Dictionary* dictionary) {
    if (!dictionary) {
        ZX_LOGE("Json: no dictionary to write");
        return {};
    }
    JsonPtr root(dictionaryToJson(*dictionary, 0));
    char* printed = root ? cJSON_Print(root.get()) : nullptr;
    if (!printed) {
        ZX_LOGE("Json: out of memory while writing");
        return {};
    }
    std::string text(printed);
    // The text comes from cJSON's allocator and must go back to it, after the copy above is made.
    cJSON_free(printed);
    return text;
}

Dictionary* Json::dictionaryFromString(std::string_view text) {
    // cJSON stops at a NUL byte; a copy makes the text terminated where it
    // really ends, so bytes after an embedded NUL count as trailing garbage.
    const std::string copy(text);
    const char* end = nullptr;
    JsonPtr root(cJSON_ParseWithOpts(copy.c_str(), &end, 1));
    // The 1 above makes cJSON demand a terminator after the value. Comparing end with the real
    // size also catches an embedded NUL: for {} followed by a NUL and one more byte, parsing ends
    // at offset 2 but the size is 4.
    if (!root || end != copy.c_str() + copy.size()) {
        const std::size_t offset =
            end && end >= copy.c_str() ? static_cast<std::size_t>(end - copy.c_str()) : 0;
        ZX_LOGE("Json: not valid JSON (%zu bytes, error near offset %zu)", copy.size(), offset);
        return nullptr;
    }
    if (!cJSON_IsObject(root.get())) {
        ZX_LOGE("Json: the text is valid JSON but not an object");
        return nullptr;
    }
    if (!allFinite(root.get())) {
        ZX_LOGE("Json: the text holds a number out of range");
        return nullptr;
    }
    return objectFromJson(root.get());
}

} // namespace zx
