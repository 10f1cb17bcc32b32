// The settings store's file as found on disk (damaged, truncated, foreign or
// crafted). Opening it never fails; every entry it yields reads back; a flush
// and a reopen give the same entries; a file that could not be used is never
// overwritten (it is set aside), and neither is a backup that could not be.
//
// Input: the first byte says which files the rest goes to: the main file,
// the backup, or both (split at the middle).
#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/UserDefault.h"
#include "fuzz/FuzzSupport.h"

namespace zx::fuzz {
namespace {

std::string Folder() {
    return ScratchFolder() + "/store";
}

std::string MainPath() {
    return Folder() + "/" + UserDefault::kFileName;
}

std::map<std::string, std::string> Entries(const UserDefault& store) {
    std::map<std::string, std::string> out;
    for (const std::string& key : store.keys())
        out[key] = store.getStringForKey(key);
    return out;
}

// The bytes as the only store file of a folder open as a good store.
bool OpensAsAStore(const std::string& bytes) {
    const std::string folder = ScratchFolder() + "/alone";
    EmptyFolder(folder);
    WriteFile(folder + "/" + UserDefault::kFileName, bytes);
    return UserDefault(folder).loadedFrom() == UserDefault::Source::Main;
}

} // namespace
} // namespace zx::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zx::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zx;
    using namespace zx::fuzz;
    if (size == 0)
        return 0;
    const std::string_view content = AsText(data + 1, size - 1);
    const int where = data[0] % 3;
    EmptyFolder(Folder());
    const std::string mainBytes(where == 2 ? content.substr(0, content.size() / 2) : content);
    const std::string backupBytes(where == 2 ? content.substr(content.size() / 2) : content);
    if (where != 1)
        WriteFile(MainPath(), mainBytes);
    if (where != 0)
        WriteFile(MainPath() + ".bak", backupBytes);

    std::map<std::string, std::string> entries;
    UserDefault::Source source;
    {
        UserDefault store(Folder());
        source = store.loadedFrom();
        entries = Entries(store);
        // A change makes the next flush write; the file read must survive it.
        store.setStringForKey("fuzz.change", "1");
        if (!store.flush())
            Finding("a flush to a working folder failed");
        store.setStringForKey("fuzz.change", "2");
        if (!store.flush())
            Finding("a second flush failed");
    }
    const bool mainUnusable = where != 1 && source != UserDefault::Source::Main;
    const bool backupUnusable =
        where != 0 && source != UserDefault::Source::Backup && !OpensAsAStore(backupBytes);
    if (mainUnusable && ReadFile(MainPath() + ".damaged") != mainBytes)
        Finding("an unusable store file was not kept as it was");
    if (backupUnusable && ReadFile(MainPath() + ".bak.damaged") != backupBytes)
        Finding("an unusable backup was not kept as it was");

    UserDefault reopened(Folder());
    if (reopened.loadedFrom() != UserDefault::Source::Main)
        Finding("the store written by flush does not open");
    entries["fuzz.change"] = "2";
    if (Entries(reopened) != entries)
        Finding("a flush and a reopen changed the entries");
    return 0;
}
