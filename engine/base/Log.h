#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// While one is alive, the lines its thread logs are kept in it instead of
// written: the log's file, sink and count belong to the main thread, so a
// worker thread captures what it says and the main thread writes it later
// (replay). Captures do not nest.
class LogCapture final {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines taken so far, in order; the capture is left empty.
    std::vector<std::pair<LogLevel, std::string>> take() { return std::exchange(lines_, {}); }

private:
    friend class Log;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

#define ZX_LOGD(...) ::zx::Log::format(::zx::LogLevel::Debug, __VA_ARGS__)
#define ZX_LOGI(...) ::zx::Log::format(::zx::LogLevel::Info, __VA_ARGS__)
#define ZX_LOGW(...) ::zx::Log::format(::zx::LogLevel::Warning, __VA_ARGS__)
#define ZX_LOGE(...) ::zx::Log::format(::zx::LogLevel::Error, __VA_ARGS__)

} // namespace zx
