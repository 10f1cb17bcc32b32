#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace zx::test {

// How to start a program for a test.
struct ChildSpec {
    std::vector<std::string> argv;
    // "NAME=value" sets a variable, a bare "NAME" removes it; the rest of the
    // test's environment is inherited.
    std::vector<std::string> env;
    // Where its standard output and error go ("" for /dev/null; an empty
    // stderrPath sends the errors with the output).
    std::string stdoutPath;
    std::string stderrPath;
    std::string workingDirectory; // "" stays where the test is
    // A test running as root: the program loses root's right to pass file
    // permission checks, so a folder it may not write is refused as it is
    // for a player's own account. It keeps its user, so it still reaches its
    // own files wherever the build tree is (a private temporary folder too).
    bool obeyFilePermissions = false;
};

// A program a test runs, stopped (SIGTERM, then SIGKILL) and reaped when this
// goes out of scope, and never outliving the test even if the test is killed.
class ChildProcess final {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    bool start(const ChildSpec& spec);
    pid_t pid() const { return pid_; }
    // True once it has ended (or was never started); the exit code is then
    // exitCode().
    bool finished();
    // Waits up to the timeout; false when it is still running then.
    bool waitFor(std::chrono::milliseconds timeout);
    void signal(int number) const;
    void stop();
    // The exit status, or -1 when it did not exit by itself (killed by a
    // signal, still running).
    int exitCode() const { return exitCode_; }
    // The signal that ended it, 0 when it exited.
    int termSignal() const { return termSignal_; }

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
    int termSignal_ = 0;
};

// A program run to its end (bounded by the timeout, after which it is
// killed): its exit code and what it wrote.
struct RunOutput {
    int exitCode = -1;
    int termSignal = 0;
    bool timedOut = false;
    std::string out;
    std::string err;

    std::vector<std::string> errLines() const;
    // The last line of the output ("" when there is none).
    std::string lastOutLine() const;
};
RunOutput runToEnd(ChildSpec spec, std::chrono::seconds timeout);

// A shell command's exit status (its errors silenced); its output in *output.
int shell(const std::string& command, std::string* output = nullptr);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

// A fresh folder under the system's temporary one, removed with everything in
// it when this goes out of scope.
class TempFolder final {
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace zx::test
