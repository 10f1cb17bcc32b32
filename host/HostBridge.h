#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zx {

// The host application's class, and the static accessor on it that hands out
// the one host instance every operation is called on.
inline constexpr std::string_view kHostClassPath = "com/qelt/morvane/Morvane";
inline constexpr std::string_view kHostAccessorName = "Get_Morvane";
inline constexpr std::string_view kHostAccessorSignature = "()Ljava/lang/Object;";

// The answer of the host while an asynchronous result has not arrived.
inline constexpr std::string_view kHostNothingData = "nothing_data";

// One operation the host offers: its exact name (the host's own spelling, typos
// included), how many text arguments it takes and whether it answers a text.
struct HostOperation {
    std::string_view name;
    int argCount = 0;
    bool returnsText = false;

    // The JNI method signature that follows from the arguments and result,
    // e.g. "(Ljava/lang/String;)Ljava/lang/String;".
    std::string jniSignature() const;
};

// Every operation of the host, in the host's own order (data and locale,
// platform services, game service and cloud, advertising, app control).
std::span<const HostOperation> hostOperations();
// The operation of that exact name (case matters), or null.
const HostOperation* findHostOperation(std::string_view name);

// An address the host may be asked to open (OpenURL): "http://" or
// "https://" (in any case) followed by something, all of it one printable
// word, so nothing else (a file, a program, a second argument) can be smuggled
// into the platform's opener.
bool isWebAddress(std::string_view url);

// The one way the game reaches the platform application: call an operation by
// name with text arguments. The result is the host's text for operations that
// answer one, an empty text for operations that answer nothing, and no value
// when the call could not be made; the caller then uses its own preset.
//
// A call of an unknown operation or with the wrong number of arguments never
// reaches a backend: it is logged and gives no value. Backends (desktop, JNI,
// unreachable, test fakes) implement answer() and see only checked calls.
// Main thread only.
class HostBridge {
public:
    HostBridge() = default;
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;
    virtual ~HostBridge() = default;

    std::optional<std::string> call(std::string_view op, const std::vector<std::string>& args);

protected:
    // args.size() == op.argCount here. A text operation answers a text (or no
    // value when it could not be made); the others answer an empty text.
    virtual std::optional<std::string> answer(const HostOperation& op,
                                              const std::vector<std::string>& args) = 0;
};

} // namespace zx
