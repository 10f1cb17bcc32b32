#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace zx {

// The settings store: text entries by key, kept in one file of the writable
// folder. The game keeps every saved record here, so the store must never
// lose a flushed entry and must never be made worse by reading it.
//
// Durability. flush() writes the whole store to "UserDefault.store.tmp"
// beside the store, fsyncs it, moves the current good "UserDefault.store" to
// "UserDefault.store.bak", renames the new file over "UserDefault.store" and
// fsyncs the folder. A crash at any point leaves either the new file, or the
// previous one as the backup (the temporary file is removed at the next open).
// flush() writes only when something really changed since the last flush; a
// damaged file that was merely read is left exactly as it is.
//
// Opening never fails: a missing, truncated, damaged or garbage main file is
// logged and the backup is read; if that is no good either the store starts
// empty. A damaged main file is never rotated into the backup, so the good
// backup survives until a good file replaces it. Whatever could not be used,
// the main file or the backup, is set aside ("<file>.damaged", "-N" added when
// taken) at the first flush, before anything replaces it; a backup the open
// did not need is read then too, and set aside when it is damaged.
//
// The writes go through FileOps, so tests can fail any call of a flush.
//
// Writing behind. flushInBackground() takes the entries as they are and hands
// the same durable write to the store's writer thread, so that a frame does
// not wait for the disk. Writes land in the order they were asked for: every
// flush, the next background flush, waitForWrite() and the store's end first
// wait for the write in flight. Until then the previous file (or the backup)
// is whole on disk, exactly as during a flush. A background write that fails
// is logged by the call that waits for it, and its changes are written again
// by the next flush.
//
// File format, version 1 (UTF-8 text, '\n' line ends, no other line breaks):
//
//     ZXSTORE 1
//     <key>\t<value>          one line per entry, sorted by key
//     ...
//     END <entries> <crc>
//
// Keys and values are escaped so that neither holds a raw tab or line break:
// "\\" for a backslash, "\t", "\n", "\r", and "\xHH" (two lowercase hex
// digits) for every other byte below 0x20 and for 0x7f; every other byte,
// UTF-8 included, is written as it is. <entries> is the decimal number of
// entry lines; <crc> is the CRC-32 (IEEE 802.3, as zlib computes it) of every
// byte before the END line, as eight lowercase hex digits. The END line ends
// with '\n' and is the last thing in the file. A file that breaks any of this
// rule (a missing END line, a wrong count or CRC, a bad escape, a line without
// a tab, a repeated key) is damaged and is not read at all.
class UserDefault final {
public:
    // Where the last open found its entries.
    enum class Source { Main, Backup, Empty };

    static constexpr const char* kFileName = "UserDefault.store";

    // The process's store, in FileUtils' writable folder unless tests chose
    // another folder with resetInstance.
    static UserDefault* getInstance();
    // Drops the current store without flushing; the next getInstance() opens
    // the store in folder (or in the writable folder when folder is empty).
    static void resetInstance(const std::string& folder = {});

    // Opens (reads) the store file in folder; nothing is written.
    explicit UserDefault(const std::string& folder);
    // Waits for a write in flight.
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    void setStringForKey(const std::string& key, const std::string& value);

    // Stored as decimal texts; a missing entry or one that does not read as
    // the asked kind gives the default.
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    void setIntegerForKey(const std::string& key, int value);
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    void setBoolForKey(const std::string& key, bool value);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    void setDoubleForKey(const std::string& key, double value);

    bool hasKey(const std::string& key) const { return entries_.count(key) != 0; }
    // Every key, sorted.
    std::vector<std::string> keys() const;
    void deleteValueForKey(const std::string& key);

    // Makes every change durable (see above). True when nothing needed writing
    // or the write succeeded; false (and a log line) when it failed, in which
    // case the changes stay in memory and the next flush tries again.
    bool flush();
    // The same write on the writer thread (see above); returns at once.
    void flushInBackground();
    // Waits for the background write in flight, if any; false when it failed
    // (its changes then count as unwritten again).
    bool waitForWrite();

    Source loadedFrom() const { return source_; }
    const std::string& getFilePath() const { return path_; }
    std::size_t count() const { return entries_.size(); }

private:
    void open();
    // True when the store file at path is missing or reads as a good one.
    static bool usableOrMissing(const std::string& path);
    // path + ".damaged", or with "-N" added when that is taken.
    static std::string freeAsideName(const std::string& path);
    // Renames an unusable file to freeAsideName(path); false (logged) when it
    // exists and cannot be moved.
    static bool setAside(const std::string& path, const char* what);
    void change(const std::string& key, std::string value);
    // The durable write of a serialised store; true when it is on disk. Run
    // by flush() or by the writer thread, never by both at once.
    bool writeStore(const std::string& content);
    void writerLoop();

    std::string folder_;
    std::string path_;
    std::map<std::string, std::string> entries_;
    Source source_ = Source::Empty;
    // The main file on disk is a good store file (read or written by us), so a
    // flush may keep it as the backup.
    bool mainIsGood_ = false;
    // The main file exists but could not be used (damaged, or unreadable): it
    // is set aside under a name of its own before the first flush replaces it.
    bool mainToSetAside_ = false;
    // The same for a backup that was needed and could not be used: it is set
    // aside before a good main file is rotated over it.
    bool backupToSetAside_ = false;
    // The backup was read, by the open or before the first rotation over it.
    bool backupChecked_ = false;
    bool dirty_ = false;

    // The writer thread, started by the first background flush; the rest is
    // shared with it under mutex_.
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    bool hasPending_ = false;
    bool writing_ = false;
    bool stopWriter_ = false;
    bool lastWriteOk_ = true;
    std::vector<std::pair<LogLevel, std::string>> writerSaid_;
};

} // namespace zx
