// A record text from outside (a cloud copy's member, a damaged store entry)
// given to a record with SetData, saved, and loaded again by a fresh record of
// the same kind in a freshly opened store. Nothing may crash, and a text the
// record took must come back as the same fields.
//
// Input: the first byte picks the record kind, the rest is the text.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UserDefault.h"
#include "fuzz/FuzzSupport.h"
#include "game/app/Commons.h"
#include "game/records/AdData.h"
#include "game/records/CrossPromoteData.h"
#include "game/records/EnergyData.h"
#include "game/records/GameData.h"
#include "game/records/GameHelperData.h"
#include "game/records/HeroSkillData.h"
#include "game/records/HeroWeaponData.h"
#include "game/records/InvestData.h"
#include "game/records/LevelData.h"
#include "game/records/MoneyData.h"
#include "game/records/RecordKeys.h"
#include "game/records/SocialData.h"
#include "game/records/StageData.h"

namespace zx::fuzz {
namespace {

StoreHost gHost;

std::string StoreFolder() {
    return ScratchFolder() + "/store";
}

bool SameValue(const Ref* a, const Ref* b);

// b holds every member of a with the same value, and no other member. A list
// may have grown at its end (the stage list takes the stages a text lacks
// when it loads), never changed in what it held.
bool SameDictionary(const Dictionary& a, const Dictionary& b) {
    if (a.count() != b.count())
        return false;
    for (const Dictionary::Entry& e : a)
        if (!SameValue(e.value.get(), b.objectForKey(e.key)))
            return false;
    return true;
}

bool SameValue(const Ref* a, const Ref* b) {
    if (!a || !b)
        return false;
    if (auto* x = dynamic_cast<const Number*>(a)) {
        auto* y = dynamic_cast<const Number*>(b);
        return y && x->intValue() == y->intValue() && x->doubleValue() == y->doubleValue() &&
               std::signbit(x->doubleValue()) == std::signbit(y->doubleValue());
    }
    if (auto* x = dynamic_cast<const String*>(a)) {
        auto* y = dynamic_cast<const String*>(b);
        return y && x->getString() == y->getString();
    }
    if (auto* x = dynamic_cast<const Bool*>(a)) {
        auto* y = dynamic_cast<const Bool*>(b);
        return y && x->getValue() == y->getValue();
    }
    if (auto* x = dynamic_cast<const Array*>(a)) {
        auto* y = dynamic_cast<const Array*>(b);
        if (!y || y->count() < x->count())
            return false;
        for (std::size_t i = 0; i < x->count(); ++i)
            if (!SameValue(x->objectAt(i), y->objectAt(i)))
                return false;
        return true;
    }
    if (auto* x = dynamic_cast<const Dictionary*>(a)) {
        auto* y = dynamic_cast<const Dictionary*>(b);
        return y && SameDictionary(*x, *y);
    }
    return false;
}

template <typename R>
void RoundTrip(const char* key, const std::string& text) {
    EmptyFolder(StoreFolder());
    UserDefault::resetInstance(StoreFolder());
    game::GameData* store = game::GameData::CreateInstance();

    R first(key);
    first.LoadData();
    const Dictionary* defaults = first.GetDictionary();
    first.SetData(text, true);
    const bool taken = first.GetDictionary() != defaults;
    first.SaveData();
    const std::string stored = store->GetDataStr(key);
    const std::string held = Json::stringFromDictionary(first.GetDictionary());
    if (stored != held)
        Finding("the store does not hold what the record saved", stored + "\n---\n" + held);

    UserDefault::resetInstance(StoreFolder()); // as the next launch reads it
    R second(key);
    second.LoadData();
    if (Json::stringFromDictionary(second.GetDictionary()) != stored)
        Finding("a saved record reloads as another text", stored);
    second.DataToDic();
    if (taken && !SameDictionary(*first.GetDictionary(), *second.GetDictionary()))
        Finding("a text the record took reloads as other fields",
                held + "\n---\n" + Json::stringFromDictionary(second.GetDictionary()));
}

using Run = void (*)(const std::string&);
constexpr Run kRecords[] = {
    [](const std::string& t) { RoundTrip<game::EnergyData>(game::kKeyEnergy, t); },
    [](const std::string& t) { RoundTrip<game::MoneyData>(game::kKeyMoney, t); },
    [](const std::string& t) { RoundTrip<game::SocialData>(game::kKeySocial, t); },
    [](const std::string& t) { RoundTrip<game::LevelData>(game::kKeyLevel, t); },
    [](const std::string& t) { RoundTrip<game::GameHelperData>(game::kKeyGameHelper, t); },
    [](const std::string& t) { RoundTrip<game::AdData>(game::kKeyAd, t); },
    [](const std::string& t) { RoundTrip<game::CrossPromoteData>(game::kKeyCrossPromote, t); },
    [](const std::string& t) { RoundTrip<game::HeroWeaponData>(game::kKeyHeroWeapon, t); },
    [](const std::string& t) { RoundTrip<game::HeroSkillData>(game::kKeyHeroSkill, t); },
    [](const std::string& t) { RoundTrip<game::InvestData>(game::kKeyInvest, t); },
    [](const std::string& t) { RoundTrip<game::StageData>(game::kKeyStage, t); },
};

} // namespace
} // namespace zx::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace zx;
    fuzz::QuietLog();
    Clock::useVirtual(fuzz::kNow);
    game::Commons::AttachHost(&fuzz::gHost);
    // The hero-level record builds its list from the level file.
    const std::string resources = fuzz::ScratchFolder() + "/res";
    fuzz::WriteFile(resources + "/data/level.xml",
                    "<corvelinde><items><item><level_id>1</level_id><price>0</price>"
                    "<hp>100</hp></item></items></corvelinde>");
    FileUtils::getInstance()->setResourceRoot(resources);
    FileUtils::getInstance()->setSearchPaths({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zx::fuzz;
    if (size == 0)
        return 0;
    kRecords[data[0] % std::size(kRecords)](std::string(AsText(data + 1, size - 1)));
    zx::MessageBox::clearRecorded();
    zx::AutoreleasePool::instance().drain();
    return 0;
}
