#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <vector>

namespace zx {
namespace {

LogLevel gStderrLevel = LogLevel::Info;
std::ofstream gFile;
Log::Sink gSink;
unsigned long long gErrors = 0;
thread_local LogCapture* tCapture = nullptr;

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

LogCapture::LogCapture() {
    tCapture = this;
}

LogCapture::~LogCapture() {
    tCapture = nullptr;
}

void Log::write(LogLevel level, std::string_view line) {
    if (tCapture) {
        tCapture->lines_.emplace_back(level, line);
        return;
    }
    if (level == LogLevel::Error)
        ++gErrors;
    if (level >= gStderrLevel)
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(line.size()),
                     line.data());
    if (gFile.is_open())
        gFile << '[' << levelName(level) << "] " << line << '\n' << std::flush;
    if (gSink)
        gSink(level, line);
}

void Log::format(LogLevel level, const char* fmt, ...) {
    // A line nobody takes (a debug line with no file or sink, said for every
    // sound a full mixer drops) is not formatted at all.
    if (level != LogLevel::Error && level < gStderrLevel && !gFile.is_open() && !gSink && !tCapture)
        return;
    // Formatted once, into a buffer of the thread (plain memory, so it is
    // there until the process ends); only a line longer than that is
    // measured and formatted again. The saves log whole records.
    thread_local char buffer[16 * 1024];
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(buffer, sizeof buffer, fmt, copy);
    va_end(copy);
    // A sink that logs formats into the buffer again: the line is copied out.
    std::string line;
    if (n > 0 && static_cast<std::size_t>(n) < sizeof buffer) {
        line.assign(buffer, static_cast<std::size_t>(n));
    } else if (n > 0) {
        line.resize(static_cast<std::size_t>(n));
        std::vsnprintf(line.data(), line.size() + 1, fmt, args);
    }
    va_end(args);
    write(level, line);
}

void Log::setStderrLevel(LogLevel level) {
    gStderrLevel = level;
}

bool Log::setFile(const std::string& path) {
    if (gFile.is_open())
        gFile.close();
    if (path.empty())
        return true;
    gFile.open(path, std::ios::app);
    return gFile.is_open();
}

unsigned long long Log::errorCount() {
    return gErrors;
}

Log::Sink Log::setSink(Sink sink) {
    Sink previous = std::move(gSink);
    gSink = std::move(sink);
    return previous;
}

} // namespace zx
