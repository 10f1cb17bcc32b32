#pragma once

#include "host/HostBridge.h"

namespace zx {

// The host when there is none to reach: every call is skipped, so every caller
// falls back to its preset. Used where no platform application embeds the game
// and as the harmless default in tests.
class UnreachableHost final : public HostBridge {
protected:
    std::optional<std::string> answer(const HostOperation& op,
                                      const std::vector<std::string>& args) override;
};

} // namespace zx
