#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zx {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine's log: lines go to stderr (from the configured level up), to an
// optional file, and to an optional sink that tests use to see what was said.
class Log final {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view line);
    [[gnu::format(printf, 2, 3)]] static void format(LogLevel level, const char* fmt, ...);

    static void setStderrLevel(LogLevel level);
    // Appends every line to the file; an empty path closes it. False when the
    // file cannot be opened.
    static bool setFile(const std::string& path);
    // Replaces the sink (nullptr removes it); returns the previous one.
    static Sink setSink(Sink sink);

    // Error lines written since the process started (the desktop program's
    // summary reports them).
    static unsigned long long errorCount();
};

#define ZX_LOGD(...) ::zx::Log::format(::zx::LogLevel::Debug, __VA_ARGS__)
#define ZX_LOGI(...) ::zx::Log::format(::zx::LogLevel::Info, __VA_ARGS__)
#define ZX_LOGW(...) ::zx::Log::format(::zx::LogLevel::Warning, __VA_ARGS__)
#define ZX_LOGE(...) ::zx::Log::format(::zx::LogLevel::Error, __VA_ARGS__)

} // namespace zx
