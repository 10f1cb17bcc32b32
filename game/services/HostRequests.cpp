/*
 * All three functions meet in AskHost, which asks Commons for the host on each call and keeps no
 * pointer to it.
 */
#include "game/services/HostRequests.h"

#include "game/app/Commons.h"
#include "host/HostBridge.h"

namespace zx::game {

std::optional<std::string> AskHost(const char* op, const std::vector<std::string>& args) {
    HostBridge* host = Commons::GetHost();
    if (!host)
        return std::nullopt;
    return host->call(op, args);
}

std::string AskHostOr(const char* op, const std::vector<std::string>& args,
                      const std::string& preset) {
    // An empty answer is still an answer and does not become the preset.
    return AskHost(op, args).value_or(preset);
}

void TellHost(const char* op, const std::vector<std::string>& args) {
    AskHost(op, args);
}

} // namespace zx::game
