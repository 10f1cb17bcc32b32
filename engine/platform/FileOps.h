#pragma once

#include <cstddef>

#include <sys/types.h>

namespace zx {

// The file system calls through which the settings store writes its file. A
// test installs its own to make any of them fail (a full disk, an I/O error)
// and see that a failed write never costs a good file; the game always runs
// on the system's.
class FileOps {
public:
    virtual ~FileOps() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);

    // The calls in force: the system's unless others were installed.
    static FileOps& current();
    // Every later call goes to ops (not owned); null puts the system's back.
    static void install(FileOps* ops);
};

} // namespace zx
