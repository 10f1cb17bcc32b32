#pragma once

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "engine/platform/FileOps.h"

namespace zx::test {

// File calls that fail on demand: the Nth call of one operation (counted from
// when the fault was armed) fails with an error, once or from then on. A
// failing write first writes half of what it was given, as a disk that fills
// up part-way does. Installed for the life of the object.
class FaultyFileOps final : public FileOps {
public:
    enum class Op { Open, Write, Fsync, Close, Rename };

    FaultyFileOps() { FileOps::install(this); }
    ~FaultyFileOps() override { FileOps::install(nullptr); }
    FaultyFileOps(const FaultyFileOps&) = delete;
    FaultyFileOps& operator=(const FaultyFileOps&) = delete;

    void arm(Op op, int nth, bool fromThenOn, int error) {
        op_ = op;
        nth_ = nth;
        sticky_ = fromThenOn;
        error_ = error;
        calls_ = 0;
        armed_ = true;
        failures_ = 0;
    }
    void disarm() { armed_ = false; }
    int failures() const { return failures_; }

    int open(const char* path, int flags, mode_t mode) override {
        return fails(Op::Open) ? -1 : FileOps::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        if (fails(Op::Write)) {
            (void)!::write(fd, data, size / 2);
            errno = error_;
            return -1;
        }
        return FileOps::write(fd, data, size);
    }
    int fsync(int fd) override { return fails(Op::Fsync) ? -1 : FileOps::fsync(fd); }
    int close(int fd) override {
        if (fails(Op::Close)) {
            FileOps::close(fd); // the descriptor is gone either way, as on Linux
            errno = error_;
            return -1;
        }
        return FileOps::close(fd);
    }
    int rename(const char* from, const char* to) override {
        return fails(Op::Rename) ? -1 : FileOps::rename(from, to);
    }

private:
    bool fails(Op op) {
        if (!armed_ || op != op_)
            return false;
        ++calls_;
        if (calls_ < nth_ || (!sticky_ && calls_ > nth_))
            return false;
        ++failures_;
        errno = error_;
        return true;
    }

    bool armed_ = false;
    Op op_ = Op::Open;
    int nth_ = 1;
    bool sticky_ = false;
    int error_ = EIO;
    int calls_ = 0;
    int failures_ = 0;
};

} // namespace zx::test
