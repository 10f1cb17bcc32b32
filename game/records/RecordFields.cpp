#include "game/records/RecordFields.h"

#include "game/app/Commons.h"

namespace zx::game {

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
    }
}

} // namespace zx::game
