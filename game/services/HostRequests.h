#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zx::game {

// The online services' way to the host attached to Commons. A call that cannot
// be made (no host, unknown operation) gives no value; the callers then use
// the preset of the operation, so an unreachable host is always harmless.
std::optional<std::string> AskHost(const char* op, const std::vector<std::string>& args = {});
// The host's answer, or preset when the call cannot be made.
std::string AskHostOr(const char* op, const std::vector<std::string>& args,
                      const std::string& preset);
// For operations that answer nothing.
void TellHost(const char* op, const std::vector<std::string>& args = {});

} // namespace zx::game
