#include "host/desktop/StateFile.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace zx {
namespace {

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string printed(const cJSON& object) {
    char* text = cJSON_PrintUnformatted(&object);
    if (text == nullptr)
        return {};
    std::string out(text);
    cJSON_free(text);
    return out;
}

} // namespace

CJsonPtr StateFile::readObject(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const char* end = nullptr;
    CJsonPtr json(cJSON_ParseWithOpts(text.c_str(), &end, 1));
    // A NUL inside the file would end the parse early and hide the rest.
    const bool whole = json && end == text.c_str() + text.size();
    if (whole && cJSON_IsObject(json.get()))
        return json;
    const std::string aside = path + ".damaged";
    ZX_LOGE("host: state file %s is damaged; moved aside to %s and treated as empty", path.c_str(),
            aside.c_str());
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        ZX_LOGE("host: cannot move %s aside: %s", path.c_str(), std::strerror(errno));
    return nullptr;
}

bool StateFile::writeAtomically(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ZX_LOGE("host: cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ZX_LOGE("host: cannot save %s: %s", path.c_str(),
                std::strerror(written ? errno : savedErrno));
        ::unlink(temporary.c_str());
        return false;
    }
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
