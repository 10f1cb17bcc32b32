/*
 * Keeps one scratch folder for the process, with file helpers around it, and gives harnesses a
 * silent log, an aborting report and canned host answers. The folder's path is made on the first
 * call of ScratchFolder and shared by all later ones, so start-up code and each input's run work
 * in the same place. StoreHost holds no state: its answers depend only on the operation and its
 * arguments.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/base/Log.h"
#include "host/desktop/DataCodec.h"

namespace zx::fuzz {

const std::string& ScratchFolder() {
    // Never destroyed: the exit handler below still needs it.
    static const std::string* folder = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        auto* path = new std::string((base / ("zx-fuzz-" + std::to_string(::getpid()))).string());
        // Finding aborts, which skips exit handlers, so an earlier process with the same id may
        // have left files here.
        EmptyFolder(*path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

void EmptyFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
}

void WriteFile(const std::string& path, std::string_view content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a harness opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty string; only one that cannot be opened gives nothing.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

void QuietLog() {
    Log::setStderrLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
    Log::setSink(nullptr);
}

void Finding(const char* what, std::string_view detail) {
    // The view need not end in a NUL, so its length goes along as the precision.
    std::fprintf(stderr, "FINDING: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

std::optional<std::string> StoreHost::answer(const HostOperation& op,
                                             const std::vector<std::string>& args) {
    const std::string_view name = op.name;
    if (name == "Encode_data")
        return DataCodec::encode(args[0]);
    if (name == "Decode_data")
        return DataCodec::decode(args[0]).value_or("");
    if (name == "getStringFromKey")
        return args[1];
    // The day of kNow, 23 December, as month and day.
    if (name == "getDayMMdd")
        return std::string("1223");
    return std::string();
}

} // namespace zx::fuzz
