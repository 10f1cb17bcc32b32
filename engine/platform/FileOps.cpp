/*
 * Forwards file calls straight to the system, results and errno unchanged, and keeps the pointer
 * that decides which object current() hands out.
 */
#include "engine/platform/FileOps.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace zx {
namespace {

FileOps* gInstalled = nullptr;

} // namespace

int FileOps::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t FileOps::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileOps::fsync(int fd) {
    return ::fsync(fd);
}

int FileOps::close(int fd) {
    return ::close(fd);
}

int FileOps::rename(const char* from, const char* to) {
    return std::rename(from, to);
}

FileOps& FileOps::current() {
    static FileOps system;
    // Looked up on each call, so an install() takes effect at the next current().
    return gInstalled ? *gInstalled : system;
}

void FileOps::install(FileOps* ops) {
    gInstalled = ops;
}

} // namespace zx
