#pragma once

#include <memory>
#include <string>

#include <cjson/cJSON.h>

namespace zx {

struct CJsonDelete {
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using CJsonPtr = std::unique_ptr<cJSON, CJsonDelete>;

// The small JSON files in which the desktop host keeps its state. A whole-file
// state is replaced atomically (temporary file, flushed to disk, renamed over
// the old one), so a crash leaves either the old or the new state; records of
// things that happened are appended as one JSON line each.
class StateFile final {
public:
    // The JSON object in the file, or null when there is none. A file that is
    // not one JSON object is logged and moved aside to "<path>.damaged" (kept
    // for inspection instead of being overwritten by the next save).
    static CJsonPtr readObject(const std::string& path);
    static bool writeAtomically(const std::string& path, const std::string& text);
    static bool writeObject(const std::string& path, const cJSON& object);
    // Appends the object as one line.
    static bool appendLine(const std::string& path, const cJSON& object);
};

} // namespace zx
