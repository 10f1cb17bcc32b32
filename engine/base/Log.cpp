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
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
        line.assign(buffer.data(), static_cast<std::size_t>(n));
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
