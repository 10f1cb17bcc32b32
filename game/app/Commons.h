#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/MenuCallback.h"

// The factories' engine types are only named here, so that the records and
// managers, which use the conversions and dictionary accessors, do not pull
// in the display and menu headers.
namespace zx {
class Array;
class Dictionary;
class HostBridge;
class Label;
class MenuItemImage;
class Sprite;
struct Size;
enum class TextHAlignment;
enum class TextVAlignment;
} // namespace zx

namespace zx::game {

// Static utilities used throughout the game: conversions, typed access to the
// engine's dictionaries (the basis of every record), the re-seeded random
// source, thin wrappers over host operations with their presets, and the
// factories for sprites, menu items and labels with the game's fallbacks.
//
// The host is attached once at start (GameApp does it); until then, and
// whenever a call cannot be made, every wrapper returns its preset.
class Commons final {
public:
    Commons() = delete;

    // The host every wrapper calls; null detaches (all presets).
    static void AttachHost(HostBridge* host);
    static HostBridge* GetHost();

    // --- conversions -----------------------------------------------------------
    static std::string IntToString(int value);
    // "%.0lf": a whole number, no fraction.
    static std::string DoubleToString(double value);
    // Leading white space and a sign, then digits up to the first non-digit;
    // 0 when there are none. Saturates at INT_MIN/INT_MAX instead of
    // overflowing, so a damaged text can never give undefined arithmetic.
    static int StringToInt(const std::string& text);
    // Whole coins with a comma before every group of three digits counted from
    // the right: 1234567 -> "1,234,567".
    static std::string FormatWithCommas(double value);

    // --- dictionary accessors --------------------------------------------------
    // A missing key, or a value of another kind, gives the fallback: −1 for
    // integers, 0.0 for doubles, false, empty text, null.
    static int GetIntFromDictionary(const std::string& key, const Dictionary* dict);
    static double GetDoubleFromDictionary(const std::string& key, const Dictionary* dict);
    static std::string GetStringFromDictionary(const std::string& key, const Dictionary* dict);
    static bool GetBoolFromDictionary(const std::string& key, const Dictionary* dict);
    static Array* GetArrayFromDictionary(const std::string& key, const Dictionary* dict);
    static Dictionary* GetDicFromDictionary(const std::string& key, const Dictionary* dict);
    static void SetIntForDictionary(const std::string& key, int value, Dictionary* dict);
    static void SetDoubleForDictionary(const std::string& key, double value, Dictionary* dict);
    static void SetStringForDictionary(const std::string& key, const std::string& value,
                                       Dictionary* dict);
    static void SetBoolForDictionary(const std::string& key, bool value, Dictionary* dict);
    static void SetArrayForDictionary(const std::string& key, Array* value, Dictionary* dict);

    // --- random numbers --------------------------------------------------------
    // Re-seeds the 48-bit generator with the clock's whole seconds plus a call
    // counter, then lrand48() % n: 0..n-1 when zeroBased, else 1..n. An n
    // below 1 is treated as 1 (logged) rather than dividing by zero.
    static int GetRandom(bool zeroBased, int n);

    // --- host wrappers (preset when the host cannot be reached) ----------------
    static std::string GetStringFromKey(const std::string& key, const std::string& defaultText);
    static std::string GetLanguage();                        // "en" when unreachable
    static std::string GetLanguageDetail();                  // "en" when unreachable
    static int getDayMMdd();                                 // 0 when unreachable
    static int getTimeHHMM();                                // 0 when unreachable
    static std::string Encode_data(const std::string& text); // empty when unreachable
    static std::string Decode_data(const std::string& text); // empty when unreachable
    // Only web addresses (http, https) reach the host; anything else is
    // logged and not opened.
    static void OpenURL(const std::string& url);
    static void ShowSystemLoadingUI();
    static void HideSystemLoadingUI();
    static void LocalPush(int seconds, const std::string& message);
    static void LogEvent(const std::string& name, const std::string& value);
    static void ShareSNS(const std::string& text1, const std::string& text2);

    // The game's download-link address, appended to share texts.
    static std::string GetDownLink();

    // --- factories -------------------------------------------------------------
    // The picture every factory falls back to when one cannot be loaded.
    static constexpr const char* kBlankPicture = "blank.png";

    // A sprite of the picture, or of "blank.png" when it cannot be loaded
    // (never null for a missing picture).
    static Sprite* CreateSprite(const std::string& image);
    // An image button that calls method on target, or one showing "blank.png"
    // with the same callback when a picture cannot be loaded.
    template <typename T, typename C>
    static MenuItemImage* CreateMenuItem(const std::string& normalImage,
                                         const std::string& selectedImage, T* target,
                                         void (C::*method)(Ref*)) {
        return CreateMenuItem(normalImage, selectedImage, menuCallback(target, method));
    }
    static MenuItemImage* CreateMenuItem(const std::string& normalImage,
                                         const std::string& selectedImage, MenuCallback callback);
    // A label whose size is adjusted for the language: size × design height ÷
    // 534 plus the localised "font_adjust" (for "Thonburi") or "font_adjust2"
    // (any other font).
    static Label* CreateLabel(const std::string& text, const std::string& font, float size);
    static Label* CreateLabel(const std::string& text, const std::string& font, float size,
                              const Size& dimensions, TextHAlignment hAlignment,
                              TextVAlignment vAlignment);
    // The effective font size CreateLabel uses.
    static float AdjustedFontSize(const std::string& font, float size);
    // How often a factory fell back to "blank.png" in this process (the
    // autoplay bot checks that it never happens).
    static int GetBlankFallbackCount();

    // --- localised formats -----------------------------------------------------
    // One argument of a printf-style format: an integer, a double or a text.
    using FormatArg = std::variant<int, double, std::string>;

    // Fills format with args after checking that its conversions take the
    // kinds passed, in order (%d %i %u %x %X %o %c for integers, %f %F %e %E %g
    // %G for doubles, %s for texts; flags, and width and precision of up to two
    // digits; "%%" is a percent sign). A format may leave trailing values out.
    // Anything else — more conversions than values, a wrong kind, %n, '*'
    // widths, positional arguments, length modifiers — gives no value.
    static std::optional<std::string> FormatChecked(const std::string& format,
                                                    const std::vector<FormatArg>& args);
    // The localised text of key used as a format. Formats come from the host,
    // so one that does not match the arguments is never handed to printf: it is
    // logged and the built-in format (written by us to match) is used instead.
    static std::string FormatLocalized(const std::string& key, const std::string& builtInFormat,
                                       const std::vector<FormatArg>& args);
};

} // namespace zx::game
