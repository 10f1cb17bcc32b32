/*
 * Answers each host call from tables a test fills, logging it first so the test can look at the
 * calls afterwards.
 */
#include "tests/support/RecordingHost.h"

namespace zx::test {
namespace {

constexpr const char* kMark = "enc:";

} // namespace

std::vector<RecordingHost::Call> RecordingHost::callsOf(const std::string& op) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

std::optional<std::string> RecordingHost::answer(const HostOperation& op,
                                                 const std::vector<std::string>& args) {
    // Checked before the logging, so calls made while unreachable leave no trace in calls.
    if (unreachable)
        return std::nullopt;
    calls.push_back({std::string(op.name), args});
    const std::string name(op.name);
    if (name == "Encode_data")
        return kMark + args[0];
    if (name == "Decode_data") {
        if (cannotDecode || args[0].rfind(kMark, 0) != 0)
            return std::string();
        // Skips the 4 characters of kMark, so "enc:abc" gives "abc"; the two must change together.
        return args[0].substr(4);
    }
    if (name == "getStringFromKey") {
        auto it = texts.find(args[0]);
        return it != texts.end() ? it->second : args[1];
    }
    auto it = answers.find(name);
    if (it != answers.end())
        return it->second;
    return std::string();
}

} // namespace zx::test
