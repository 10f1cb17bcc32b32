/*
 * Gives no value for any operation and only leaves a debug line, without looking at the arguments.
 */
#include "host/UnreachableHost.h"

#include "engine/base/Log.h"

namespace zx {

std::optional<std::string> UnreachableHost::answer(const HostOperation& op,
                                                   const std::vector<std::string>&) {
    ZX_LOGD("host: no host, skipped \"%.*s\"", static_cast<int>(op.name.size()), op.name.data());
    return std::nullopt;
}

} // namespace zx
