/*
 * Moves small JSON states between disk and memory with plain POSIX calls. A full save prints the
 * object, then goes through writeAtomically(), whose steps depend on their order: write, flush,
 * rename, flush the folder. Reading accepts a single object and renames unusable content out of
 * the way, so the caller goes on as if nothing had been saved. Appended records take a shorter
 * path with no flush. Failures are logged and come back as false or null.
 */
#include "host/desktop/StateFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"

namespace zx {
namespace {

// write() may take fewer bytes than offered: if 4 of 10 go out, the next round offers the
// remaining 6 from offset 4.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, since without progress the loop could spin for ever.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// An empty result means printing failed; even an empty object prints as "{}".
std::string printed(const cJSON& object) {
    char* text = cJSON_PrintUnformatted(&object);
    if (text == nullptr)
        return {};
    std::string out(text);
    cJSON_free(text);
    return out;
}

// A state file that cannot be used is renamed, never left to be overwritten
// by the next save: "<name>.damaged", or with "-N" added when that is taken.
void setAside(const std::string& path, const char* why) {
    std::string aside = path + ".damaged";
    struct stat st;
    // With ".damaged" and ".damaged-1" both taken, the loop stops at ".damaged-2".
    for (int n = 1; ::stat(aside.c_str(), &st) == 0 && n < 10000; ++n)
        aside = path + ".damaged-" + std::to_string(n);
    ZX_LOGE("host: state file %s is %s; moved aside to %s and treated as empty", path.c_str(), why,
            aside.c_str());
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        ZX_LOGE("host: cannot move %s aside: %s", path.c_str(), std::strerror(errno));
}

// Makes a rename in the folder durable.
void syncFolderOf(const std::string& path) {
    // A bare file name has no folder part, so the current folder is flushed.
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

CJsonPtr StateFile::readObject(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file is the normal first start and gives null without a log line.
        if (errno != ENOENT && ::access(path.c_str(), F_OK) == 0)
            setAside(path, "unreadable");
        return nullptr;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const char* end = nullptr;
    // The 1 makes the parse fail when other text follows the value.
    CJsonPtr json(cJSON_ParseWithOpts(text.c_str(), &end, 1));
    // A NUL inside the file would end the parse early and hide the rest.
    const bool whole = json && end == text.c_str() + text.size();
    if (whole && cJSON_IsObject(json.get()))
        return json;
    setAside(path, "damaged");
    return nullptr;
}

bool StateFile::writeAtomically(const std::string& path, const std::string& text) {
    // The temporary file sits beside the target because rename() cannot cross file systems.
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ZX_LOGE("host: cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    // Flushing must precede the rename, or a power loss could leave the new name on unwritten
    // data.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // close() may change errno, so the write's error is kept for the log.
    const int savedErrno = errno;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ZX_LOGE("host: cannot save %s: %s", path.c_str(),
                std::strerror(written ? errno : savedErrno));
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool StateFile::writeObject(const std::string& path, const cJSON& object) {
    const std::string text = printed(object);
    if (text.empty()) {
        ZX_LOGE("host: cannot format the state of %s", path.c_str());
        return false;
    }
    return writeAtomically(path, text + "\n");
}

bool StateFile::appendLine(const std::string& path, const cJSON& object) {
    const std::string line = printed(object) + "\n";
    // O_APPEND puts each write at the current end, so earlier records stay.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        ZX_LOGE("host: cannot append to %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, line);
    if (!written)
        ZX_LOGE("host: cannot append to %s: %s", path.c_str(), std::strerror(errno));
    ::close(fd);
    return written;
}

} // namespace zx
