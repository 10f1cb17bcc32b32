#pragma once

#include <optional>
#include <string>

namespace zx {

// The whole text as a finite decimal number, or nothing: "12abc", "", " 1",
// "nan", "inf" and numbers too large for a double are not numbers. For texts
// from outside (state files, command lines, scripts) where a half-read value
// would be worse than none.
std::optional<double> parseFiniteNumber(const std::string& text);

} // namespace zx
