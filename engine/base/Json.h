#pragma once

#include <string>
#include <string_view>

namespace zx {

class Dictionary;

// The dictionary-to-JSON converter that the game's records and the cloud-save
// text go through, on cJSON.
//
// Writing: a dictionary becomes a JSON object with its members in the
// dictionary's order (cJSON's formatted printer: tab-indented, one member per
// line). Texts, bools, arrays and nested dictionaries map to their JSON
// forms. A number is written from its double: as a plain integer when it is
// integral and within +-2^53 (-0.0 stays "-0"), otherwise in the shortest of
// %.15g/%.16g/%.17g that reads back to exactly the same double, so a save and
// a load give back every coin fraction. cJSON's own printer is not used for
// numbers because it rounds some doubles by one ulp and loses large integers.
// A value the converter cannot represent (another kind of object, NaN or an
// infinity) is skipped with a log line; the rest is written.
//
// Reading: the text must be exactly one JSON object (trailing garbage fails)
// whose numbers are all within the range of a double ("1e999" fails).
// Keys are case-sensitive; of duplicate keys the first wins, as in cJSON's own
// look-up. A number becomes a Number with its double and its integer part
// (truncated toward zero, saturated at INT_MIN/INT_MAX); arrays become Arrays,
// objects Dictionaries, null members and null elements are dropped.
class Json final {
public:
    // Formatted JSON text; empty text (and a log line) for a null dictionary.
    static std::string stringFromDictionary(const Dictionary* dictionary);
    // A new autoreleased dictionary, or null (and a log line) when the text is
    // not a JSON object.
    static Dictionary* dictionaryFromString(std::string_view text);
    // A finite number as the writer puts it (a plain integer when integral
    // within +-2^53, else the shortest exact form).
    static std::string numberText(double value);
};

} // namespace zx
