/*
 * Static helpers for host requests, number and text conversion, typed dictionary access, random
 * numbers, widget creation and localised formats. Host requests pass through ask to the one bridge
 * set by AttachHost; until it is set they yield presets or do nothing. A localised format is
 * outside text, so it is parsed and matched against its arguments before any conversion in it
 * reaches snprintf. The shared state is the bridge pointer and two counters, used here without
 * locks.
 */
#include "game/app/Commons.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/MenuItemImage.h"
#include "engine/scene/Director.h"
#include "game/app/StoreLinks.h"
#include "host/HostBridge.h"

namespace zx::game {
namespace {

// Only borrowed: it is never deleted here, so an attached host must outlive the calls made through
// it.
HostBridge* gHost = nullptr;
// Grows with each GetRandom call, so that draws within the same second get different seeds.
int gRandomCounter = 0;
int gBlankFallbacks = 0;

// The host's answer, or nothing when the call could not be made.
std::optional<std::string> ask(const char* op, std::vector<std::string> args = {}) {
    if (!gHost)
        return std::nullopt;
    return gHost->call(op, args);
}

// The preset replaces only a missing answer; an answer that is an empty text is returned as it is.
std::string askOr(const char* op, std::vector<std::string> args, const std::string& preset) {
    return ask(op, std::move(args)).value_or(preset);
}

// One parsed conversion of a format.
struct Conversion {
    // begin is at the '%' and end is one past the letter: in "a %5d" they are 2 and 5.
    std::size_t begin, end; // the conversion's text in the format
    char kind;              // 'i' integer, 'd' double, 's' text
};

// A width or precision longer than this many digits is refused: a host text
// like "%999999999d" would otherwise make printf produce a gigabyte.
constexpr std::size_t kMaxFieldDigits = 2;

// Skips the digits at i; false when there are more than kMaxFieldDigits.
bool skipFieldDigits(const std::string& format, std::size_t& i) {
    // An absent number passes too, since width and precision are optional. "%100d" has three
    // digits and is refused.
    const std::size_t start = i;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
        ++i;
    return i - start <= kMaxFieldDigits;
}

// c is one of the characters of set (a NUL byte never is).
bool isOneOf(char c, std::string_view set) {
    return c != '\0' && set.find(c) != std::string_view::npos;
}

// The conversions of format, or nothing when it holds one we never pass to
// printf (%n, '*', positional arguments, length modifiers, unknown letters,
// huge widths), or one whose flags or precision C leaves undefined for its
// conversion: '#' is defined only for o, x, X and the floating conversions,
// '0' not for s and c, and a precision not for c.
std::optional<std::vector<Conversion>> parseConversions(const std::string& format) {
    // For "Lv %02d of %d%%" the result is {3, 7, 'i'} and {11, 13, 'i'}; the closing "%%" is
    // skipped here and left to appendLiteral.
    std::vector<Conversion> out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        // begin keeps the '%' while i moves to the character after it. If that is a second '%',
        // the loop's own step then passes it, so it cannot start a conversion.
        const std::size_t begin = i++;
        if (i < format.size() && format[i] == '%')
            continue;
        bool alternate = false, zeroPad = false, precision = false;
        // A leading '0' is taken as a flag and does not count as a width digit, so "%010d" has the
        // flag and the width 10, which is allowed.
        for (; i < format.size() && isOneOf(format[i], "-+ #0"); ++i) {
            alternate = alternate || format[i] == '#';
            zeroPad = zeroPad || format[i] == '0';
        }
        if (!skipFieldDigits(format, i))
            return std::nullopt;
        // A point without digits is valid and means a precision of zero, so it must be remembered
        // even when no digit follows.
        if (i < format.size() && format[i] == '.') {
            precision = true;
            ++i;
            if (!skipFieldDigits(format, i))
                return std::nullopt;
        }
        // The text ended inside a conversion, as in "100%" with a single percent sign.
        if (i >= format.size())
            return std::nullopt;
        const char c = format[i];
        char kind = 0;
        if (isOneOf(c, "diuxXoc"))
            kind = 'i';
        else if (isOneOf(c, "fFeEgG"))
            kind = 'd';
        else if (c == 's')
            kind = 's';
        else
            return std::nullopt; // %n, %p, '*', '$', 'l', a NUL byte... never reach printf
        // Examples refused here are "%#d", "%05s" and "%.2c".
        if ((alternate && !isOneOf(c, "oxXfFeEgG")) || (zeroPad && isOneOf(c, "sc")) ||
            (precision && c == 'c'))
            return std::nullopt;
        out.push_back({begin, i + 1, kind});
    }
    return out;
}

// Gives the same letters as Conversion::kind, so FormatChecked can compare the two directly.
char kindOf(const Commons::FormatArg& arg) {
    if (std::holds_alternative<int>(arg))
        return 'i';
    if (std::holds_alternative<double>(arg))
        return 'd';
    return 's';
}

// One checked conversion filled with its argument: measured, then written.
std::string formatOne(const std::string& conversion, const Commons::FormatArg& arg) {
    // The visit keeps the argument's real type up to the snprintf call, which cannot check it. The
    // conversion must already have passed FormatChecked.
    return std::visit(
        [&conversion](const auto& value) {
            using Value = std::decay_t<decltype(value)>;
            // o, u, x and X take an unsigned int: a negative int is not one.
            const bool asUnsigned = isOneOf(conversion.back(), "ouxX");
            auto print = [&](char* out, std::size_t size) {
                if constexpr (std::is_same_v<Value, std::string>)
                    return std::snprintf(out, size, conversion.c_str(), value.c_str());
                else if constexpr (std::is_same_v<Value, int>)
                    return asUnsigned ? std::snprintf(out, size, conversion.c_str(),
                                                      static_cast<unsigned>(value))
                                      : std::snprintf(out, size, conversion.c_str(), value);
                else
                    return std::snprintf(out, size, conversion.c_str(), value);
            };
            // With size 0 snprintf writes nothing and returns the length it needs. "%05d" with 42
            // gives 5, so six bytes are made to hold the terminator, then cut back to five.
            const int n = print(nullptr, 0);
            // Zero is a valid empty result, such as "%s" with an empty text; a negative count is
            // an error. Both add nothing to the output.
            if (n <= 0)
                return std::string();
            std::string text(static_cast<std::size_t>(n) + 1, '\0');
            print(text.data(), text.size());
            text.resize(static_cast<std::size_t>(n));
            return text;
        },
        arg);
}

// The literal text between conversions, with "%%" read as '%'.
void appendLiteral(std::string& out, const std::string& format, std::size_t from, std::size_t to) {
    // parseConversions has accepted the format, so a '%' in these stretches is the first of a
    // pair. Skipping the second one turns "50%%" into "50%".
    for (std::size_t i = from; i < to; ++i) {
        out += format[i];
        if (format[i] == '%' && i + 1 < to && format[i + 1] == '%')
            ++i;
    }
}

} // namespace

// Null detaches the host, and later requests then behave as if none had been set.
void Commons::AttachHost(HostBridge* host) {
    gHost = host;
}

HostBridge* Commons::GetHost() {
    return gHost;
}

// --- conversions ---------------------------------------------------------------

std::string Commons::IntToString(int value) {
    return std::to_string(value);
}

std::string Commons::DoubleToString(double value) {
    // The largest double has 309 digits before the point; with a sign and the terminator that is
    // 311 bytes, so the buffer holds any value.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0lf", value);
    return buffer;
}

// Reads blanks, one optional sign, then digits up to the first other character. "12ab" gives 12,
// and a text without leading digits gives 0, as does the empty text of a missing host answer.
int Commons::StringToInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is 2147483648, one above INT_MAX, so that "-2147483648" still comes out exact.
        // The next step reaches at most ten times that plus nine, far inside a long long.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1; // keep saturating, never overflow
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::string Commons::FormatWithCommas(double value) {
    std::string digits = DoubleToString(value);
    // The sign is set aside before grouping; otherwise "-123" would have three characters left
    // after the '-' and become "-,123".
    std::string sign;
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        // A comma follows a digit when a whole number of groups of three remains. For 1234567, six
        // digits are left after the 1 and three after the 4, giving "1,234,567".
        const std::size_t left = n - i - 1;
        if (left > 0 && left % 3 == 0)
            out += ',';
    }
    return sign + out;
}

// --- dictionary accessors ------------------------------------------------------

int Commons::GetIntFromDictionary(const std::string& key, const Dictionary* dict) {
    const Number* n = dict ? dict->objectForKey<Number>(key) : nullptr;
    // -1 stands for no dictionary or no number found, so a stored -1 looks the same to the caller.
    return n ? n->intValue() : -1;
}

double Commons::GetDoubleFromDictionary(const std::string& key, const Dictionary* dict) {
    const Number* n = dict ? dict->objectForKey<Number>(key) : nullptr;
    // Unlike the int accessor, this one gives 0 when nothing is found.
    return n ? n->doubleValue() : 0.0;
}

std::string Commons::GetStringFromDictionary(const std::string& key, const Dictionary* dict) {
    const String* s = dict ? dict->objectForKey<String>(key) : nullptr;
    return s ? s->getString() : std::string();
}

bool Commons::GetBoolFromDictionary(const std::string& key, const Dictionary* dict) {
    const Bool* b = dict ? dict->objectForKey<Bool>(key) : nullptr;
    return b && b->getValue();
}

Array* Commons::GetArrayFromDictionary(const std::string& key, const Dictionary* dict) {
    // Null when there is no dictionary or no array is found, so callers must check before use; the
    // dictionary accessor below does the same.
    return dict ? dict->objectForKey<Array>(key) : nullptr;
}

Dictionary* Commons::GetDicFromDictionary(const std::string& key, const Dictionary* dict) {
    return dict ? dict->objectForKey<Dictionary>(key) : nullptr;
}

void Commons::SetIntForDictionary(const std::string& key, int value, Dictionary* dict) {
    // A null dictionary makes the setters do nothing. Each scalar setter makes a new value object
    // instead of changing the one already stored.
    if (dict)
        dict->setObject(Number::createWithInt(value), key);
}

void Commons::SetDoubleForDictionary(const std::string& key, double value, Dictionary* dict) {
    if (dict)
        dict->setObject(Number::createWithDouble(value), key);
}

void Commons::SetStringForDictionary(const std::string& key, const std::string& value,
                                     Dictionary* dict) {
    if (dict)
        dict->setObject(String::create(value), key);
}

void Commons::SetBoolForDictionary(const std::string& key, bool value, Dictionary* dict) {
    if (dict)
        dict->setObject(Bool::create(value), key);
}

void Commons::SetArrayForDictionary(const std::string& key, Array* value, Dictionary* dict) {
    // The caller's own array pointer is handed on, with no new object made for it.
    if (dict)
        dict->setObject(value, key);
}

// --- random numbers ------------------------------------------------------------

int Commons::GetRandom(bool zeroBased, int n) {
    // The modulo below needs a divisor of at least 1. With n at 6 the result is 0 to 5 when
    // zeroBased, else 1 to 6.
    if (n < 1) {
        ZX_LOGW("GetRandom: range %d is below 1; using 1", n);
        n = 1;
    }
    ++gRandomCounter;
    const auto seconds = static_cast<long>(Clock::nowSeconds());
    // The generator is seeded again for every draw, which also resets it for other users of
    // lrand48 in the process. The counter is raised first: at second 1000 with the counter going
    // from 5 to 6 the seed is 1006, and the next draw in that second uses 1007. Under a virtual
    // clock that stands still, the results depend only on the number of draws so far.
    srand48(seconds + gRandomCounter);
    const int r = static_cast<int>(lrand48() % n);
    return zeroBased ? r : r + 1;
}

// --- host wrappers -------------------------------------------------------------

std::string Commons::GetStringFromKey(const std::string& key, const std::string& defaultText) {
    // defaultText is sent along for the host to fall back on. When there is no answer at all, the
    // result is the empty text.
    return askOr("getStringFromKey", {key, defaultText}, "");
}

std::string Commons::GetLanguage() {
    return askOr("GetPreferredLanguage", {}, "en");
}

std::string Commons::GetLanguageDetail() {
    return askOr("GetPreferredLanguageDteail", {}, "en");
}

int Commons::getDayMMdd() {
    const auto answer = ask("getDayMMdd");
    // The answer becomes a plain number, so "0305" is 305 and "1223" is 1223. No answer gives 0,
    // which is no day.
    return answer ? StringToInt(*answer) : 0;
}

int Commons::getTimeHHMM() {
    const auto answer = ask("getTimeHHMM");
    return answer ? StringToInt(*answer) : 0;
}

std::string Commons::Encode_data(const std::string& text) {
    return askOr("Encode_data", {text}, "");
}

std::string Commons::Decode_data(const std::string& text) {
    // The empty text also comes back when no host answers, so an empty result alone does not tell
    // the cause.
    return askOr("Decode_data", {text}, "");
}

void Commons::OpenURL(const std::string& url) {
    // The check comes before the host is asked, so a text that fails it is logged and goes no
    // further.
    if (!isWebAddress(url)) {
        ZX_LOGW("OpenURL: \"%s\" is not a web address; not opened", url.c_str());
        return;
    }
    ask("OpenURL", {url});
}

void Commons::ShowSystemLoadingUI() {
    // The answer is dropped here and in the other requests that return nothing, so without a host
    // they pass silently.
    ask("showLoading");
}

void Commons::HideSystemLoadingUI() {
    ask("hideLoading");
}

void Commons::LocalPush(int seconds, const std::string& message) {
    // Host arguments are all texts, hence the conversion of the seconds.
    ask("localpush", {IntToString(seconds), message});
}

void Commons::LogEvent(const std::string& name, const std::string& value) {
    ask("LogEvent", {name, value});
}

void Commons::ShareSNS(const std::string& text1, const std::string& text2) {
    ask("ShareSNS", {text1, text2});
}

std::string Commons::GetDownLink() {
    return StoreLinks::kDownLink;
}

// --- factories -----------------------------------------------------------------

Sprite* Commons::CreateSprite(const std::string& image) {
    if (Sprite* sprite = Sprite::create(image))
        return sprite;
    ++gBlankFallbacks;
    ZX_LOGW("CreateSprite: \"%s\" cannot be loaded; using %s", image.c_str(), kBlankPicture);
    // This result is not checked again: if the blank picture cannot be loaded either, the caller
    // gets whatever Sprite::create gives for it.
    return Sprite::create(kBlankPicture);
}

MenuItemImage* Commons::CreateMenuItem(const std::string& normalImage,
                                       const std::string& selectedImage, MenuCallback callback) {
    // The callback is copied into this attempt because the fallback below may still need it; only
    // that last use can move it.
    if (MenuItemImage* item = MenuItemImage::create(normalImage, selectedImage, "", callback))
        return item;
    // An item counts once, although both of its pictures are replaced.
    ++gBlankFallbacks;
    ZX_LOGW("CreateMenuItem: \"%s\" / \"%s\" cannot be loaded; using %s", normalImage.c_str(),
            selectedImage.c_str(), kBlankPicture);
    return MenuItemImage::create(kBlankPicture, kBlankPicture, "", std::move(callback));
}

float Commons::AdjustedFontSize(const std::string& font, float size) {
    const char* key = font == "Thonburi" ? "font_adjust" : "font_adjust2";
    // A missing or non-numeric text becomes 0, which leaves only the scaling.
    const int adjust = StringToInt(GetStringFromKey(key, "0"));
    const float designHeight = Director::getInstance()->getWinSize().height;
    // The size grows with the window height and the correction is added afterwards, unscaled. Size
    // 20 at height 1068 with a correction of 2 gives 20 * 1068 / 534 + 2 = 42.
    return size * designHeight / 534.0f + static_cast<float>(adjust);
}

Label* Commons::CreateLabel(const std::string& text, const std::string& font, float size) {
    return Label::create(text, font, AdjustedFontSize(font, size));
}

Label* Commons::CreateLabel(const std::string& text, const std::string& font, float size,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    // Only the font size is adjusted; dimensions go through as given.
    return Label::create(text, font, AdjustedFontSize(font, size), dimensions, hAlignment,
                         vAlignment);
}

int Commons::GetBlankFallbackCount() {
    return gBlankFallbacks;
}

// --- localised formats ---------------------------------------------------------

std::optional<std::string> Commons::FormatChecked(const std::string& format,
                                                  const std::vector<FormatArg>& args) {
    const auto conversions = parseConversions(format);
    // A text may use fewer of the values than are passed (a translation that
    // leaves the number out), never more, and each of the right kind.
    if (!conversions || conversions->size() > args.size())
        return std::nullopt;
    // Arguments are matched by position, and all are checked before anything is formatted. A text
    // may therefore leave out values at the end, but cannot skip or reorder those of different
    // kinds.
    for (std::size_t i = 0; i < conversions->size(); ++i)
        if ((*conversions)[i].kind != kindOf(args[i]))
            return std::nullopt;
    std::string out;
    // at marks the end of what has been copied. For "%d/%d HP" with 3 and 10, the steps add "3",
    // then "/" and "10", and the tail " HP" follows after the loop.
    std::size_t at = 0;
    for (std::size_t i = 0; i < conversions->size(); ++i) {
        const Conversion& c = (*conversions)[i];
        appendLiteral(out, format, at, c.begin);
        // Each conversion is cut out and printed alone, so one snprintf call reads exactly one
        // argument.
        out += formatOne(format.substr(c.begin, c.end - c.begin), args[i]);
        at = c.end;
    }
    // Without conversions this copies the whole format, still reading "%%" as '%'.
    appendLiteral(out, format, at, format.size());
    return out;
}

std::string Commons::FormatLocalized(const std::string& key, const std::string& builtInFormat,
                                     const std::vector<FormatArg>& args) {
    // The key is also sent as the default text. A host that returns it unchanged gives a text that
    // passes the check whenever the key holds no '%'.
    const std::string format = GetStringFromKey(key, key);
    if (auto text = FormatChecked(format, args))
        return *text;
    ZX_LOGW("Format of \"%s\" does not match its arguments; using the built-in one", key.c_str());
    // The built-in format goes through the same check, so a wrong one is logged instead of
    // reaching snprintf.
    if (auto text = FormatChecked(builtInFormat, args))
        return *text;
    ZX_LOGE("Built-in format for \"%s\" does not match its arguments", key.c_str());
    // The last resort is the host's text as it stands, with its conversions unfilled.
    return format;
}

} // namespace zx::game
