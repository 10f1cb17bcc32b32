/*
 * Carries out one mode of the field walk: the typed methods switch on the mode to fill the
 * dictionary, copy a value into the member, copy the member back, or test the value. Lists go
 * through a Kind, whose create and walk functions let the code here handle items without knowing
 * their type. A nested ItemFields walker visits the keys of each list object, and in Check mode
 * its verdict is merged into the outer one.
 */
#include "game/records/RecordFields.h"

#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "game/app/Commons.h"

namespace zx::game {

bool RecordFields::FitsInt(const Dictionary& dict, const char* key) {
    const Number* n = dict.objectForKey<Number>(key);
    if (!n)
        return true;
    const double d = n->doubleValue();
    // The bounds are open and one unit wider than int because the fraction is cut off later:
    // 2147483647.9 becomes 2147483647 and fits, while 2147483648 does not. A double holds both
    // bounds exactly.
    return std::isfinite(d) && d > static_cast<double>(INT_MIN) - 1.0 &&
           d < static_cast<double>(INT_MAX) + 1.0;
}

// Defaults go into the dictionary only: the fields are read from it next, as
// for any loaded record.
void RecordFields::Int(const char* key, int& field, int defaultValue) {
    switch (mode_) {
    case Mode::Defaults:
        Commons::SetIntForDictionary(key, defaultValue, dict_);
        break;
    case Mode::Read:
        field = Commons::GetIntFromDictionary(key, dict_);
        break;
    case Mode::Write:
        Commons::SetIntForDictionary(key, field, dict_);
        break;
    case Mode::Check:
        // Once false, the result stays false for the rest of the walk, so a later good field
        // cannot hide an earlier bad one.
        fits_ = fits_ && FitsInt(*dict_, key);
        break;
    }
}

void RecordFields::Double(const char* key, double& field, double defaultValue) {
    switch (mode_) {
    case Mode::Defaults:
        Commons::SetDoubleForDictionary(key, defaultValue, dict_);
        break;
    case Mode::Read:
        field = Commons::GetDoubleFromDictionary(key, dict_);
        break;
    case Mode::Write:
        Commons::SetDoubleForDictionary(key, field, dict_);
        break;
    case Mode::Check:
        break;
    }
}

void RecordFields::Bool(const char* key, bool& field, bool defaultValue) {
    switch (mode_) {
    case Mode::Defaults:
        Commons::SetBoolForDictionary(key, defaultValue, dict_);
        break;
    case Mode::Read:
        field = Commons::GetBoolFromDictionary(key, dict_);
        break;
    case Mode::Write:
        Commons::SetBoolForDictionary(key, field, dict_);
        break;
    case Mode::Check:
        break;
    }
}

void RecordFields::Text(const char* key, std::string& field, const std::string& defaultValue) {
    switch (mode_) {
    case Mode::Defaults:
        Commons::SetStringForDictionary(key, defaultValue, dict_);
        break;
    case Mode::Read:
        field = Commons::GetStringFromDictionary(key, dict_);
        break;
    case Mode::Write:
        Commons::SetStringForDictionary(key, field, dict_);
        break;
    case Mode::Check:
        break;
    }
}

void RecordFields::ListOf(const char* key, RefPtr<Array>& list, const Kind& kind) {
    switch (mode_) {
    case Mode::Defaults:
        // The member list is not touched here; it is replaced when the record reads this empty
        // array back.
        Commons::SetArrayForDictionary(key, Array::create(), dict_);
        break;
    case Mode::Read:
        // Reading puts a new list with new items in the member, so item pointers taken from the
        // old list no longer belong to the record.
        list = ArrayToItemsOf(Commons::GetArrayFromDictionary(key, dict_), kind, owner_, key);
        break;
    case Mode::Write:
        Commons::SetArrayForDictionary(key, ItemsToArrayOf(list.get(), kind), dict_);
        break;
    case Mode::Check:
        // A missing list passes the check, since reading turns it into an empty one.
        if (const Array* array = Commons::GetArrayFromDictionary(key, dict_)) {
            for (Ref* element : *array) {
                auto* d = dynamic_cast<Dictionary*>(element);
                if (!d)
                    continue; // skipped when read
                // A throwaway item, needed only because its Fields() names the integer keys to
                // test; Check mode leaves its members alone.
                RefPtr<Ref> item = kind.create();
                ItemFields fields(Mode::Check, d, owner_);
                kind.walk(*item, fields);
                fits_ = fits_ && fields.fields_.fits_;
            }
        }
        break;
    }
}

Array* RecordFields::ItemsToArrayOf(const Array* list, const Kind& kind) {
    Array* array = Array::create();
    if (!list)
        return array;
    // The walker keeps its owner by reference, so the name must outlive it; a static string does.
    // Write mode never logs it.
    static const std::string kNoOwner;
    for (Ref* object : *list) {
        Dictionary* d = Dictionary::create();
        ItemFields fields(Mode::Write, d, kNoOwner);
        // The walk fails for an object of another type, and its dictionary is then dropped instead
        // of being stored empty.
        if (kind.walk(*object, fields))
            array->addObject(d);
    }
    return array;
}

Array* RecordFields::ArrayToItemsOf(const Array* array, const Kind& kind, const std::string& owner,
                                    const char* key) {
    Array* list = Array::create();
    if (!array) {
        ZX_LOGW("%s: no saved \"%s\" list; it starts empty", owner.c_str(), key);
        return list;
    }
    // Skipped elements leave no gap: an array of object, number, object gives a list of two items,
    // so list and array positions can differ.
    for (Ref* element : *array) {
        auto* d = dynamic_cast<Dictionary*>(element);
        if (!d) {
            ZX_LOGW("%s: an element of \"%s\" that is not an object was skipped", owner.c_str(),
                    key);
            continue;
        }
        Ref* item = kind.create();
        ItemFields fields(Mode::Read, d, owner);
        // The result needs no test, because create() of the same Kind made the item and the type
        // must match.
        kind.walk(*item, fields);
        list->addObject(item);
    }
    return list;
}

} // namespace zx::game
