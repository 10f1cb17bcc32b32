#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostBridge.h"

namespace zx::fuzz {

// A folder of this harness process alone (on /dev/shm when there is one, so
// the store's flushes cost no disk), emptied at start and removed at exit.
const std::string& ScratchFolder();
// Removes everything in folder and makes it again, empty.
void EmptyFolder(const std::string& folder);
void WriteFile(const std::string& path, std::string_view content);
std::optional<std::string> ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// Logs nothing: every damaged input is logged by design, and printing it
// would cost more than the work under test.
void QuietLog();

// A broken promise of the code under test: says what and aborts, so that
// libFuzzer keeps the input as a finding.
[[noreturn]] void Finding(const char* what, std::string_view detail = {});

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A host that answers the save store's operations the way the desktop host
// does (its real encoding), a fixed day, localised texts as their defaults,
// and an empty text for everything else.
class StoreHost final : public HostBridge {
protected:
    std::optional<std::string> answer(const HostOperation& op,
                                      const std::vector<std::string>& args) override;
};

// The virtual clock's time in every harness: 2026-12-23 12:00:00 UTC.
inline constexpr double kNow = 1'798'027'200.0;

} // namespace zx::fuzz
