#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zx {

// The desktop host's encoding of saved texts: a version tag, then the base64
// of the text's bytes. It hides nothing (the desktop keeps no secrets from its
// own user); what the save store needs is that every text, including empty and
// binary ones, comes back exactly, and that anything else is recognised as not
// an encoding rather than decoded into garbage.
class DataCodec final {
public:
    static constexpr std::string_view kPrefix = "ZX1:";

    static std::string encode(std::string_view text);
    // No value unless the text is exactly what encode() makes of some text
    // (canonical base64 with padding, nothing before or after).
    static std::optional<std::string> decode(std::string_view encoded);
};

} // namespace zx
