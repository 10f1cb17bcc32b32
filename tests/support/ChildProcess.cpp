/*
 * Runs other programs for tests through fork and exec, polls waitpid for how they ended, and adds
 * small shell, file and temporary folder helpers. The process id carries the state: start sets it,
 * finished resets it once the child is reaped, and signal and stop do nothing without one.
 * runToEnd joins the parts: both streams go to files in a temporary folder, an overrunning child
 * is stopped, and the files are read before the folder goes.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

namespace zx::test {
namespace {

using Clock = std::chrono::steady_clock;

void redirect(const std::string& path, int fd) {
    // If the open fails, fd keeps what it inherited. The copy dup2 makes does not carry O_CLOEXEC,
    // so it survives the exec.
    const int to = ::open(path.empty() ? "/dev/null" : path.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (to >= 0) {
        ::dup2(to, fd);
        ::close(to);
    }
}

// Drops the capabilities that let root read, write and search past file
// permissions, from the bounding set too, so the program run next does not
// get them back at exec.
bool dropFileOverride() {
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0)
            return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // For root, exec builds the new permitted set from the inheritable and bounding sets, so the
    // inheritable bit must go too. CAP_DAC_OVERRIDE is 1, which gives mask 2 in element 0.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        for (__u32* set : {&data[CAP_TO_INDEX(cap)].effective, &data[CAP_TO_INDEX(cap)].permitted,
                           &data[CAP_TO_INDEX(cap)].inheritable})
            *set &= ~CAP_TO_MASK(cap);
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

bool ChildProcess::start(const ChildSpec& spec) {
    stop();
    // Reset after stop(), because reaping an earlier child writes both fields.
    exitCode_ = -1;
    termSignal_ = 0;
    pid_ = ::fork();
    if (pid_ < 0)
        return false;
    // True means only that the fork worked: a failed chdir or capability drop shows later as exit
    // code 126, a program that cannot be run as 127.
    if (pid_ != 0)
        return true;
    // The child: never outlive the test.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const std::string& e : spec.env) {
        // Splits at the first '=', so "A=b=c" sets A to "b=c".
        const std::size_t eq = e.find('=');
        if (eq == std::string::npos)
            ::unsetenv(e.c_str());
        else
            ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    // Done before the chdir and the capability drop, so relative output paths start from the
    // test's own folder and are opened with its full rights. Stdout comes first because stderr may
    // copy it.
    redirect(spec.stdoutPath, STDOUT_FILENO);
    if (spec.stderrPath.empty())
        ::dup2(STDOUT_FILENO, STDERR_FILENO);
    else
        redirect(spec.stderrPath, STDERR_FILENO);
    if (!spec.workingDirectory.empty() && ::chdir(spec.workingDirectory.c_str()) != 0)
        ::_exit(126);
    if (spec.obeyFilePermissions && ::geteuid() == 0 && !dropFileOverride())
        ::_exit(126);
    std::vector<char*> args;
    for (const std::string& a : spec.argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

bool ChildProcess::finished() {
    if (pid_ <= 0)
        return true;
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid_, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0)
        return false;
    // Forgetting the id keeps a later signal from hitting an unrelated process that reuses it. A
    // waitpid error also counts as finished and leaves the exit code at -1.
    pid_ = -1;
    if (done > 0) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        termSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return true;
}

bool ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // Polls before looking at the clock, so a zero timeout still notices a child that has ended.
    while (!finished()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void ChildProcess::signal(int number) const {
    if (pid_ > 0)
        ::kill(pid_, number);
}

void ChildProcess::stop() {
    if (pid_ <= 0)
        return;
    signal(SIGTERM);
    if (waitFor(std::chrono::seconds(5)))
        return;
    signal(SIGKILL);
    waitFor(std::chrono::seconds(5));
}

std::vector<std::string> RunOutput::errLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string RunOutput::lastOutLine() const {
    std::string text = out;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    const std::size_t cut = text.find_last_of('\n');
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

RunOutput runToEnd(ChildSpec spec, std::chrono::seconds timeout) {
    RunOutput result;
    TempFolder folder("zx-run");
    spec.stdoutPath = folder / "out";
    spec.stderrPath = folder / "err";
    // Declared after folder, so it is destroyed first, while the output files still exist.
    ChildProcess child;
    if (!child.start(spec))
        return result;
    if (!child.waitFor(timeout)) {
        result.timedOut = true;
        child.stop();
    }
    result.exitCode = child.exitCode();
    result.termSignal = child.termSignal();
    result.out = readFile(spec.stdoutPath);
    result.err = readFile(spec.stderrPath);
    return result;
}

int shell(const std::string& command, std::string* output) {
    FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!p)
        return -1;
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p))
        out += buffer;
    const int status = ::pclose(p);
    if (output)
        *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X's inside the buffer itself; on failure path_ stays empty and the
    // destructor removes nothing.
    if (::mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty())
        return;
    std::error_code ignored;
    // A test may have taken the write permission away: give it back first.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

} // namespace zx::test
