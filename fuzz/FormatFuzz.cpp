// A localised text used as a printf format, with the values a caller passes.
// The safe formatter either refuses it or fills it; what it fills must be a
// format whose every conversion is defined for the value it takes (checked
// here against the C rules, written out independently of the formatter), and
// the text it makes is bounded by the format and the values.
//
// Input: the first byte gives the number of values (low two bits) and their
// kinds (two bits each), the second picks the values, the rest is the format.
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/app/Commons.h"

namespace {

using Arg = zx::game::Commons::FormatArg;

constexpr int kInts[] = {0, -1, 7, 65, INT_MIN, INT_MAX, 255, 1000000};
constexpr double kDoubles[] = {0.0,
                               -0.0,
                               3.5,
                               1e308,
                               -1e-308,
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               123456789.125};

Arg MakeArg(int kind, int pick) {
    switch (kind) {
    case 0:
        return kInts[pick % 8];
    case 1:
        return kDoubles[pick % 8];
    default:
        return pick % 2 ? std::string(300, 'x') : std::string("text");
    }
}

bool OneOf(char c, std::string_view set) {
    return c != '\0' && set.find(c) != std::string_view::npos;
}

char KindOf(const Arg& arg) {
    return std::holds_alternative<int>(arg) ? 'i' : std::holds_alternative<double>(arg) ? 'd' : 's';
}

// True when every conversion of format is defined by C for the value it
// takes, and there are no more conversions than values.
bool DefinedFor(const std::string& format, const std::vector<Arg>& args) {
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (++i < format.size() && format[i] == '%')
            continue;
        std::string flags;
        while (i < format.size() && OneOf(format[i], "-+ #0"))
            flags += format[i++];
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            ++i;
        bool precision = false;
        if (i < format.size() && format[i] == '.') {
            precision = true;
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                ++i;
        }
        if (i >= format.size() || next >= args.size())
            return false;
        const char c = format[i];
        const bool integer = OneOf(c, "diouxXc");
        const bool floating = OneOf(c, "fFeEgGaA");
        if (!integer && !floating && c != 's')
            return false;
        const char kind = integer ? 'i' : floating ? 'd' : 's';
        if (kind != KindOf(args[next++]))
            return false;
        if (flags.find('#') != std::string::npos && !floating && !OneOf(c, "oxX"))
            return false;
        if (flags.find('0') != std::string::npos && (c == 's' || c == 'c'))
            return false;
        if (precision && c == 'c')
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zx::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zx;
    if (size < 2)
        return 0;
    std::vector<Arg> args;
    std::size_t bound = 0;
    for (int i = 0; i < (data[0] & 3); ++i) {
        args.push_back(MakeArg((data[0] >> (2 + 2 * i)) & 3, data[1] >> (2 * i)));
        if (auto* text = std::get_if<std::string>(&args.back()))
            bound += text->size();
    }
    const std::string format(fuzz::AsText(data + 2, size - 2));
    const auto out = game::Commons::FormatChecked(format, args);
    if (!out)
        return 0;
    if (!DefinedFor(format, args))
        fuzz::Finding("a format with a conversion undefined for its value was filled", format);
    // Each conversion gives at most a two-digit width or precision around the
    // longest number printf writes for a double (309 digits), or its text.
    bound += format.size() + args.size() * 512;
    if (out->size() > bound)
        fuzz::Finding("a filled format is longer than its bound", format);
    return 0;
}
