#include "engine/base/Log.h"

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace zx {
namespace {

class LogTest : public testing::Test {
protected:
    void SetUp() override {
        Log::setSink([this](LogLevel level, std::string_view line) {
            lines.emplace_back(level, std::string(line));
            if (onLine)
                onLine(line);
        });
    }
    void TearDown() override { Log::setSink(nullptr); }

    std::vector<std::pair<LogLevel, std::string>> lines;
    std::function<void(std::string_view)> onLine;
};

// Lines of every length come out whole, the longest (a saved record) too,
// and a sink that logs while it takes a line does not spoil it.
TEST_F(LogTest, LinesOfAnyLengthArriveWhole) {
    for (std::size_t length : {0u, 1u, 255u, 16383u, 16384u, 16385u, 70000u}) {
        SCOPED_TRACE(length);
        lines.clear();
        const std::string text(length, 'x');
        ZX_LOGI("<%s|%d>", text.c_str(), 7);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].second, "<" + text + "|7>");
    }
    lines.clear();
    bool nested = false;
    onLine = [&nested](std::string_view) {
        if (!std::exchange(nested, true))
            ZX_LOGW("%s", "said by the sink");
    };
    ZX_LOGI("%s %d", "the first line", 1);
    onLine = nullptr;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].second, "the first line 1");
    EXPECT_EQ(lines[1].second, "said by the sink");
}

// What a worker thread says while it captures waits in the capture, in
// order, for the main thread to write it; the log and the error count see
// nothing of it until then.
TEST_F(LogTest, ACaptureKeepsItsThreadsLinesForLater) {
    const unsigned long long errors = Log::errorCount();
    std::vector<std::pair<LogLevel, std::string>> kept;
    std::thread worker([&kept] {
        LogCapture capture;
        ZX_LOGE("cannot write \"%s\"", "a file");
        ZX_LOGD("%s", "a detail");
        kept = capture.take();
    });
    worker.join();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(Log::errorCount(), errors);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], std::make_pair(LogLevel::Error, std::string("cannot write \"a file\"")));
    EXPECT_EQ(kept[1], std::make_pair(LogLevel::Debug, std::string("a detail")));
    ZX_LOGI("%s", "after the capture");
    EXPECT_EQ(lines.size(), 1u) << "lines of other threads are written as ever";
}

} // namespace
} // namespace zx
