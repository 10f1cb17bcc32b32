#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/HostBridge.h"

namespace zx::test {

// A host for game tests: records every call, answers "Encode_data" and
// "Decode_data" with a reversible marker, "getStringFromKey" with its default
// unless a text was set, and anything else from a table (empty text when the
// table has nothing). setUnreachable() makes every call fail.
class RecordingHost final : public HostBridge {
public:
    struct Call {
        std::string op;
        std::vector<std::string> args;
    };

    std::vector<Call> calls;
    std::map<std::string, std::string> answers; // op -> text
    std::map<std::string, std::string> texts;   // localisation key -> text
    bool unreachable = false;
    // "Decode_data" answers empty while "Encode_data" still works (a host
    // whose decoder is missing or failing).
    bool cannotDecode = false;

    void setUnreachable(bool value = true) { unreachable = value; }
    // Calls of one operation, in order.
    std::vector<Call> callsOf(const std::string& op) const;
    void clear() { calls.clear(); }

protected:
    std::optional<std::string> answer(const HostOperation& op,
                                      const std::vector<std::string>& args) override;
};

} // namespace zx::test
