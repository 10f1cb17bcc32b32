#include "game/records/RecordFields.h"

#include <climits>
#include <cmath>

#include "engine/base/Value.h"
#include "game/app/Commons.h"

namespace zx::game {

bool RecordFields::FitsInt(const Dictionary& dict, const char* key) {
    const Number* n = dict.objectForKey<Number>(key);
    if (!n)
        return true; // missing, or of another kind: read as the fallback
    const double d = n->doubleValue();
    return std::isfinite(d) && d > static_cast<double>(INT_MIN) - 1.0 &&
           d < static_cast<double>(INT_MAX) + 1.0;
}

bool RecordFields::FitsDouble(const Dictionary& dict, const char* key) {
    const Number* n = dict.objectForKey<Number>(key);
    return !n || std::isfinite(n->doubleValue());
}

bool RecordFields::ListFits(const Dictionary& dict, const char* listKey,
                            std::initializer_list<const char*> intKeys,
                            std::initializer_list<const char*> doubleKeys) {
    const Array* list = dict.objectForKey<Array>(listKey);
    if (!list)
        return true;
    for (Ref* object : *list) {
        const auto* element = dynamic_cast<const Dictionary*>(object);
        if (!element)
            continue; // skipped when read
        for (const char* key : intKeys)
            if (!FitsInt(*element, key))
                return false;
        for (const char* key : doubleKeys)
            if (!FitsDouble(*element, key))
                return false;
    }
    return true;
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
        fits_ = fits_ && FitsDouble(*dict_, key);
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

} // namespace zx::game
