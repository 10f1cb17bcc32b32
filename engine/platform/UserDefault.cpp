/*
 * Keeps settings as a sorted map of text in memory and saves them as one checksummed file with a
 * backup beside it. Opening tries the main file, then the backup, then starts empty. The setters
 * only change the map and mark it dirty; flush() or flushInBackground() turns it into text, and
 * writeStore() puts that in place through a temporary file and renames. Background writes run on
 * one writer thread, and both flushes first wait for the previous write, so the file state flags
 * need no lock of their own.
 */
#include "engine/platform/UserDefault.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/FileOps.h"
#include "engine/platform/FileUtils.h"

namespace zx {
namespace {

// First bytes of each store file; parse() refuses anything that starts otherwise.
constexpr std::string_view kHeader = "ZXSTORE 1\n";
constexpr std::string_view kEndPrefix = "END ";

std::unique_ptr<UserDefault> gStore;
// Folder for the next getInstance(); empty means the writable folder.
std::string gFolder;

// Builds the byte table of the common reflected CRC-32 at compile time, one entry per byte value,
// eight shift steps each.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

std::uint32_t crc32(std::string_view data) {
    static constexpr auto table = makeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : data)
        c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

const char kHex[] = "0123456789abcdef";

// Tab and newline separate the fields and records of the file, so they may not appear raw inside a
// key or value. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
bool needsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == '\\';
}

void escapeInto(std::string& out, std::string_view text) {
    // Records are long runs of plain text: those are copied whole.
    while (!text.empty()) {
        std::size_t plain = 0;
        while (plain < text.size() && !needsEscape(static_cast<unsigned char>(text[plain])))
            ++plain;
        out.append(text.substr(0, plain));
        text.remove_prefix(plain);
        if (text.empty())
            return;
        const auto c = static_cast<unsigned char>(text.front());
        text.remove_prefix(1);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += "\\x";
            // Two lower-case digits, high half first: byte 0x1f becomes \x1f.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
}

// Upper-case digits are refused, as the writer produces lower case only.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reverses escapeInto(). An unknown escape or one cut short fails the whole text instead of being
// guessed at; out may then hold a partial result.
bool unescape(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'x': {
            // i stands on the 'x', and both digits must lie inside the text. For \x1f, hi is 1 and
            // lo is 15, giving 1 * 16 + 15 = 31; i then moves to the last digit and the loop steps
            // past it.
            if (i + 2 >= text.size())
                return false;
            const int hi = hexDigit(text[i + 1]);
            const int lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// Writes the header, one "key, tab, value" line per entry, then the END line with the entry count
// and checksum. The map is sorted, so equal entries give identical text.
std::string serialise(const std::map<std::string, std::string>& entries) {
    std::string out(kHeader);
    for (const auto& [key, value] : entries) {
        escapeInto(out, key);
        out += '\t';
        escapeInto(out, value);
        out += '\n';
    }
    char end[48];
    // The checksum is taken before the END line is added, so it covers the header and the entries;
    // parse() must cut the text at the same place.
    std::snprintf(end, sizeof end, "END %zu %08x\n", entries.size(),
                  static_cast<unsigned>(crc32(out)));
    out += end;
    return out;
}

// Reads a store file's text into entries; on failure says why in reason and
// leaves entries untouched.
bool parse(std::string_view content, std::map<std::string, std::string>& entries,
           const char*& reason) {
    if (content.size() < kHeader.size() || content.substr(0, kHeader.size()) != kHeader) {
        reason = "no store header";
        return false;
    }
    if (content.back() != '\n') {
        reason = "cut off (no closing line)";
        return false;
    }
    // The search starts before the final newline and so finds the one that ends the previous line.
    // If the file is the header alone, nothing is found, and npos + 1 wraps to 0: the header is
    // then taken as the last line and fails the END test.
    const std::size_t lastStart = content.rfind('\n', content.size() - 2) + 1;
    const std::string_view body = content.substr(0, lastStart);
    const std::string_view last = content.substr(lastStart, content.size() - 1 - lastStart);
    if (last.substr(0, kEndPrefix.size()) != kEndPrefix) {
        reason = "cut off (no closing line)";
        return false;
    }
    const std::string_view tail = last.substr(kEndPrefix.size());
    const std::size_t space = tail.find(' ');
    // The tail is a count, one space and exactly 8 hex digits: in "2 1234abcd" the space is at 1
    // and 10 - 1 - 1 = 8.
    if (space == std::string_view::npos || space == 0 || tail.size() - space - 1 != 8) {
        reason = "bad closing line";
        return false;
    }
    std::size_t expectedCount = 0;
    for (char c : tail.substr(0, space)) {
        // The limit is tested before multiplying, so an absurdly long count is refused rather than
        // wrapping round to a small number.
        if (c < '0' || c > '9' || expectedCount > (SIZE_MAX - 9) / 10) {
            reason = "bad closing line";
            return false;
        }
        expectedCount = expectedCount * 10 + static_cast<std::size_t>(c - '0');
    }
    std::uint32_t expectedCrc = 0;
    for (char c : tail.substr(space + 1)) {
        const int d = hexDigit(c);
        if (d < 0) {
            reason = "bad closing line";
            return false;
        }
        expectedCrc = expectedCrc * 16 + static_cast<std::uint32_t>(d);
    }
    if (crc32(body) != expectedCrc) {
        reason = "checksum mismatch";
        return false;
    }

    // Filled separately and swapped in at the end, because open() parses the backup into the same
    // map after the main file has failed.
    std::map<std::string, std::string> read;
    std::size_t lines = 0;
    std::size_t pos = kHeader.size();
    std::string key, value;
    while (pos < body.size()) {
        // Always finds a newline: body ends right after one.
        const std::size_t eol = body.find('\n', pos);
        const std::string_view line = body.substr(pos, eol - pos);
        pos = eol + 1;
        ++lines;
        const std::size_t tab = line.find('\t');
        // A line holds exactly one raw tab, as those inside keys and values are written as \t. An
        // empty key or value is accepted.
        if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos ||
            !unescape(line.substr(0, tab), key) || !unescape(line.substr(tab + 1), value)) {
            reason = "bad entry line";
            return false;
        }
        if (!read.emplace(key, value).second) {
            reason = "repeated key";
            return false;
        }
    }
    if (lines != expectedCount) {
        reason = "entry count mismatch";
        return false;
    }
    entries.swap(read);
    return true;
}

using ReadResult = FileUtils::ReadResult;

// One write may take only part of the data: if 60 of 100 bytes go through, the loop goes on with
// the other 40. A call interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = FileOps::current().write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Flushes the folder itself, since a rename is only certain to survive a power cut once the
// folder's entries are on disk.
bool fsyncFolder(const std::string& folder) {
    FileOps& ops = FileOps::current();
    const int fd = ops.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ops.fsync(fd) == 0;
    // Closing may change errno, and the caller logs the reason the sync failed.
    const int syncErrno = errno;
    ops.close(fd);
    errno = syncErrno;
    return ok;
}

// Picks the shortest of three precisions that reads back as the same double. 0.1 is stored as
// "0.1" after the first try, while 0.1 + 0.2 needs all 17 digits, 0.30000000000000004; 17 are
// enough for any finite double.
std::string numberText(double value) {
    char buffer[40];
    for (int precision : {15, 16, 17}) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value)
            break;
    }
    return buffer;
}

} // namespace

UserDefault* UserDefault::getInstance() {
    if (!gStore)
        gStore = std::make_unique<UserDefault>(
            gFolder.empty() ? FileUtils::getInstance()->getWritablePath() : gFolder);
    return gStore.get();
}

// The old store goes first, and its destructor finishes a background write but does not flush, so
// changes not flushed by then are lost. Pointers from getInstance() are invalid afterwards.
void UserDefault::resetInstance(const std::string& folder) {
    gStore.reset();
    gFolder = folder;
}

UserDefault::UserDefault(const std::string& folder) : folder_(folder.empty() ? "." : folder) {
    // "save/" becomes "save", while a lone "/" is kept.
    if (folder_.size() > 1 && folder_.back() == '/')
        folder_.pop_back();
    path_ = folder_ + "/" + kFileName;
    open();
}

// Loads the first usable file and records, for the next writeStore(), which files are good and
// which must be moved aside. Nothing is repaired here: apart from removing the leftover temporary
// file, the disk stays as it was.
void UserDefault::open() {
    const std::string tmp = path_ + ".tmp";
    const std::string bak = path_ + ".bak";
    struct stat st;
    if (::stat(tmp.c_str(), &st) == 0) {
        // A flush that never finished; the store it belongs to is still intact.
        ZX_LOGW("UserDefault: removing the unfinished \"%s\"", tmp.c_str());
        ::unlink(tmp.c_str());
    }

    std::string content;
    const char* reason = "";
    const ReadResult main = FileUtils::readFile(path_, content);
    if (main == ReadResult::Read && parse(content, entries_, reason)) {
        source_ = Source::Main;
        // Lets the next write turn this file into the backup. The other paths do not set it, so a
        // store loaded from the backup does not have that backup replaced by the next write.
        mainIsGood_ = true;
        return;
    }
    if (main == ReadResult::Read)
        ZX_LOGE("UserDefault: \"%s\" is damaged (%s)", path_.c_str(), reason);
    else if (main == ReadResult::Failed)
        ZX_LOGE("UserDefault: cannot read \"%s\": %s", path_.c_str(), std::strerror(errno));
    // A file that was read but got here failed to parse, so both damaged and unreadable files are
    // marked; a missing one leaves nothing to keep.
    mainToSetAside_ = main != ReadResult::Missing;

    backupChecked_ = true;
    const ReadResult backup = FileUtils::readFile(bak, content);
    if (backup == ReadResult::Read && parse(content, entries_, reason)) {
        source_ = Source::Backup;
        ZX_LOGW("UserDefault: using the backup \"%s\" (%zu entries)", bak.c_str(), entries_.size());
        return;
    }
    if (backup == ReadResult::Read)
        ZX_LOGE("UserDefault: the backup \"%s\" is damaged too (%s)", bak.c_str(), reason);
    else if (backup == ReadResult::Failed)
        ZX_LOGE("UserDefault: cannot read the backup \"%s\": %s", bak.c_str(),
                std::strerror(errno));
    backupToSetAside_ = backup != ReadResult::Missing;
    source_ = Source::Empty;
    if (main == ReadResult::Missing && backup == ReadResult::Missing)
        ZX_LOGI("UserDefault: no store in \"%s\" yet, starting empty", folder_.c_str());
    else
        ZX_LOGE("UserDefault: no good store file, starting empty");
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? defaultValue : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    change(key, value);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = entries_.find(key);
    // strtol accepts empty text as 0 with nothing left over, so it has to be caught here to give
    // the default.
    if (it == entries_.end() || it->second.empty())
        return defaultValue;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would be
    // mistaken for a new one.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(it->second.c_str(), &end, 10);
    // The whole text must be a number that fits an int: "12abc" and "99999999999" both give the
    // default.
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return defaultValue;
    return static_cast<int>(v);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    change(key, std::to_string(value));
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end())
        return defaultValue;
    // Only the exact words written by setBoolForKey() count; "1" or "TRUE" gives the default.
    if (it->second == "true")
        return true;
    if (it->second == "false")
        return false;
    return defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    change(key, value ? "true" : "false");
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.empty())
        return defaultValue;
    char* end = nullptr;
    const double v = std::strtod(it->second.c_str(), &end);
    return *end == '\0' ? v : defaultValue;
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    change(key, numberText(value));
}

std::vector<std::string> UserDefault::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_)
        out.push_back(entry.first);
    return out;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (entries_.erase(key) != 0)
        dirty_ = true;
}

// All setters end here. Storing the value already held leaves the store clean, so a flush after it
// does not touch the disk.
void UserDefault::change(const std::string& key, std::string value) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (it->second == value)
            return;
        it->second = std::move(value);
    } else {
        entries_.emplace(key, std::move(value));
    }
    dirty_ = true;
}

// True when the backup may be replaced without losing anything worth keeping: it is missing, or it
// parses. The entries read are dropped, since only the verdict matters.
bool UserDefault::usableOrMissing(const std::string& path) {
    std::string content;
    std::map<std::string, std::string> ignored;
    const char* reason = "";
    switch (FileUtils::readFile(path, content)) {
    case ReadResult::Missing:
        return true;
    case ReadResult::Failed:
        ZX_LOGE("UserDefault: cannot read the backup \"%s\": %s", path.c_str(),
                std::strerror(errno));
        return false;
    case ReadResult::Read:
        break;
    }
    if (parse(content, ignored, reason))
        return true;
    ZX_LOGE("UserDefault: the backup \"%s\" is damaged (%s)", path.c_str(), reason);
    return false;
}

std::string UserDefault::freeAsideName(const std::string& path) {
    const std::string base = path + ".damaged";
    std::string name = base;
    struct stat st;
    // Earlier damaged files are kept too: with ".damaged" taken, ".damaged-1" is tried, then
    // ".damaged-2".
    for (int n = 1; ::stat(name.c_str(), &st) == 0 && n < 10000; ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Moves an unusable store file out of the way under a name of its own.
bool UserDefault::setAside(const std::string& path, const char* what) {
    const std::string aside = freeAsideName(path);
    if (FileOps::current().rename(path.c_str(), aside.c_str()) != 0) {
        if (errno == ENOENT)
            return true; // gone already: nothing left to keep
        ZX_LOGE("UserDefault: cannot set the unreadable %s \"%s\" aside: %s", what, path.c_str(),
                std::strerror(errno));
        return false;
    }
    ZX_LOGW("UserDefault: the unreadable %s is kept as \"%s\"", what, aside.c_str());
    return true;
}

// The writer uses this object's members, so it must be joined before they go. Entries changed
// since the last flush are not saved here.
UserDefault::~UserDefault() {
    waitForWrite();
    if (writer_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            // Set under the lock, so the writer cannot check its condition, miss the change and
            // then sleep through the wake-up.
            stopWriter_ = true;
        }
        wake_.notify_all();
        writer_.join();
    }
}

bool UserDefault::flush() {
    // Besides keeping two writes apart, this marks the store dirty again if the last background
    // write failed, so the test below sees it.
    waitForWrite();
    if (!dirty_)
        return true;
    if (!writeStore(serialise(entries_)))
        return false;
    dirty_ = false;
    return true;
}

// Returns once the new write is handed over, but may block first on the one before it. Its outcome
// shows up in the next waitForWrite().
void UserDefault::flushInBackground() {
    waitForWrite();
    if (!dirty_)
        return;
    // The text is made on the calling thread, so the writer never reads entries_ while a setter
    // changes it.
    std::string content = serialise(entries_);
    // Cleared before the write is done so that changes made meanwhile mark the store dirty anew; a
    // failure sets it again in waitForWrite().
    dirty_ = false;
    if (!writer_.joinable())
        writer_ = std::thread([this] { writerLoop(); });
    {
        const std::lock_guard lock(mutex_);
        pending_ = std::move(content);
        hasPending_ = true;
    }
    wake_.notify_all();
}

bool UserDefault::waitForWrite() {
    if (!writer_.joinable())
        return true;
    std::vector<std::pair<LogLevel, std::string>> said;
    bool ok = true;
    {
        std::unique_lock lock(mutex_);
        // Both flags are needed: the writer clears hasPending_ as it takes the text, long before
        // the file is in place.
        wake_.wait(lock, [this] { return !hasPending_ && !writing_; });
        said.swap(writerSaid_);
        // Resetting the result to true means a failed write is reported once.
        ok = std::exchange(lastWriteOk_, true);
    }
    // The writer's log lines are written here, on the calling thread and with the lock released.
    for (const auto& [level, line] : said)
        Log::write(level, line);
    // What could not be written is written by the next flush.
    if (!ok)
        dirty_ = true;
    return ok;
}

void UserDefault::writerLoop() {
    LogCapture capture;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return hasPending_ || stopWriter_; });
        // Pending text is looked at before the stop request, so a write already handed over is
        // finished before the thread ends.
        if (!hasPending_)
            return;
        const std::string content = std::move(pending_);
        pending_.clear();
        hasPending_ = false;
        // Set under the same lock that cleared hasPending_, so a waiter never sees both flags
        // false while this write is still to come.
        writing_ = true;
        lock.unlock();
        const bool ok = writeStore(content);
        std::vector<std::pair<LogLevel, std::string>> said = capture.take();
        lock.lock();
        writing_ = false;
        lastWriteOk_ = ok;
        for (auto& line : said)
            writerSaid_.push_back(std::move(line));
        wake_.notify_all();
    }
}

// Writes and syncs a temporary file, renames the good main file to the backup, then renames the
// temporary file to the main name. A crash between the two renames leaves the backup, which open()
// falls back to. A false result means the content is not in place, and callers keep or make the
// store dirty to try again.
bool UserDefault::writeStore(const std::string& content) {
    if (!FileUtils::createDirectory(folder_)) {
        ZX_LOGE("UserDefault: cannot create the folder \"%s\"; changes kept in memory",
                folder_.c_str());
        return false;
    }
    FileOps& ops = FileOps::current();
    const std::string tmp = path_ + ".tmp";
    const std::string bak = path_ + ".bak";

    const int fd = ops.open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ZX_LOGE("UserDefault: cannot create \"%s\": %s; changes kept in memory", tmp.c_str(),
                std::strerror(errno));
        return false;
    }
    // Synced before any rename, so that the main name does not come to stand for data that has not
    // reached the disk.
    bool ok = writeAll(fd, content) && ops.fsync(fd) == 0;
    int writeErrno = errno;
    // Closing can report a write error too; it only replaces the reason when nothing failed
    // earlier.
    if (ops.close(fd) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    if (!ok) {
        ZX_LOGE("UserDefault: cannot write \"%s\": %s; changes kept in memory", tmp.c_str(),
                std::strerror(writeErrno));
        ::unlink(tmp.c_str());
        return false;
    }

    // Never write over what could not be read: it may still be recovered.
    if (mainToSetAside_) {
        if (!setAside(path_, "store")) {
            ::unlink(tmp.c_str());
            return false;
        }
        mainToSetAside_ = false;
    }
    // A backup the open did not need was never read: it is looked at before a
    // rotation replaces it, so that a damaged one is kept like any other.
    if (mainIsGood_ && !backupChecked_) {
        backupChecked_ = true;
        // Needed only after a start from a good main file; in the other cases open() has already
        // judged the backup.
        backupToSetAside_ = !usableOrMissing(bak);
    }
    if (backupToSetAside_ && setAside(bak, "backup"))
        backupToSetAside_ = false;
    // While a damaged backup could not be moved, nothing is rotated over it:
    // the new file simply replaces the good main one.
    if (mainIsGood_ && !backupToSetAside_) {
        // If the main file has vanished there is nothing to rotate, and ENOENT passes without a
        // log line. After a successful rename the flag is dropped, so that a retry after a failed
        // second rename does not try to rotate again.
        if (ops.rename(path_.c_str(), bak.c_str()) == 0)
            mainIsGood_ = false; // there is no main file until the next rename
        else if (errno != ENOENT)
            ZX_LOGW("UserDefault: cannot keep \"%s\" as the backup: %s", path_.c_str(),
                    std::strerror(errno));
    }
    if (ops.rename(tmp.c_str(), path_.c_str()) != 0) {
        ZX_LOGE("UserDefault: cannot replace \"%s\": %s; changes kept in memory", path_.c_str(),
                std::strerror(errno));
        ::unlink(tmp.c_str());
        // The main file may just have become the backup; this makes that rename durable even
        // though the new file did not go in.
        fsyncFolder(folder_);
        return false;
    }
    // The new file is already in place, so a failure here is only logged and the write still
    // counts as done.
    if (!fsyncFolder(folder_))
        ZX_LOGW("UserDefault: cannot flush the folder \"%s\": %s", folder_.c_str(),
                std::strerror(errno));
    // The next write may rotate this file. After a start from the backup, the first write leaves
    // the backup alone and the second replaces it with the first one's file.
    mainIsGood_ = true;
    return true;
}

} // namespace zx
