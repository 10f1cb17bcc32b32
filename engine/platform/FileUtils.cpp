/*
 * Finds resource files through the search folders, reads whole files and supplies the writable
 * folder. Lookups by name run through fullPathForFilename(), then readWhole() passes the path
 * found to readFile(), which does the reading and reports errors through errno. Defaults come from
 * the environment: the resource root is worked out once at construction, the writable folder on
 * each request while none has been set.
 */
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<FileUtils> gInstance;

// An unset variable reads as empty, so callers treat unset and empty alike.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string defaultResourceRoot() {
    std::string root = environment("ZX_RESOURCES");
    if (!root.empty())
        return root;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "res";
    // Two steps up from the program file: /opt/game/bin/app gives /opt/game/res. When the link
    // cannot be read, the relative "res" above depends on the working directory.
    return (exe.parent_path().parent_path() / "res").string();
}

std::string homeFolder() {
    std::string home = environment("HOME");
    if (!home.empty())
        return home;
    // With no HOME, the password database is asked for the user's folder.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

std::string defaultWritablePath() {
    const std::string xdg = environment("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (!xdg.empty() && xdg.front() == '/')
        return xdg + "/zumbrelix";
    const std::string home = homeFolder();
    if (!home.empty())
        return home + "/.local/share/zumbrelix";
    return "zumbrelix-data";
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    // The error_code form does not throw for a bad path; a failed check just counts as "not a
    // file".
    return fs::is_regular_file(p, ec);
}

std::string withTrailingSlash(std::string path) {
    // Empty text would become "/", the file system root, which is why setWritablePath() handles an
    // empty path itself.
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    if (!gInstance)
        gInstance.reset(new FileUtils());
    return gInstance.get();
}

void FileUtils::destroyInstance() {
    gInstance.reset();
}

FileUtils::FileUtils() : resourceRoot_(defaultResourceRoot()) {}

void FileUtils::setResourceRoot(const std::string& path) {
    resourceRoot_ = path;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) {
    searchPaths_ = folders;
}

void FileUtils::addSearchPath(const std::string& folder) {
    searchPaths_.push_back(folder);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return {};
    const fs::path asGiven(name);
    if (asGiven.is_absolute())
        return isRegularFile(asGiven) ? name : std::string();
    const fs::path root(resourceRoot_);
    for (const std::string& folder : searchPaths_) {
        // With root /g/res and folders "hd" and "data", "a.png" is tried as /g/res/hd/a.png, then
        // /g/res/data/a.png, then /g/res/a.png below. An absolute folder replaces the root,
        // because that is how the path operator / joins.
        const fs::path candidate = root / folder / asGiven;
        if (isRegularFile(candidate))
            return candidate.lexically_normal().string();
    }
    const fs::path candidate = root / asGiven;
    if (isRegularFile(candidate))
        return candidate.lexically_normal().string();
    return {};
}

bool FileUtils::readWhole(const std::string& name, std::string& out) const {
    out.clear();
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        ZX_LOGW("FileUtils: \"%s\" not found", name.c_str());
        return false;
    }
    if (readFile(path, out) != ReadResult::Read) {
        ZX_LOGW("FileUtils: cannot read \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

FileUtils::ReadResult FileUtils::readFile(const std::string& path, std::string& out) {
    out.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // Only ENOENT counts as Missing; a file that exists but cannot be opened is Failed, so the
    // settings store can tell a first run from trouble.
    if (!file)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    // Room for the whole file first: an atlas page grown piece by piece was
    // copied over and over as it grew.
    struct stat info;
    // The size is only a hint for reserving; the loop below reads to the end even when the size is
    // unknown or changes.
    if (fstat(fileno(file), &info) == 0 && info.st_size > 0)
        out.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.append(buffer, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart. A partial
    // read is thrown away.
    if (std::ferror(file)) {
        const int error = errno; // closing must not hide why the read failed
        std::fclose(file);
        out.clear();
        errno = error;
        return ReadResult::Failed;
    }
    std::fclose(file);
    return ReadResult::Read;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    std::string text;
    readWhole(name, text);
    return std::vector<unsigned char>(text.begin(), text.end());
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    readWhole(name, text);
    return text;
}

void FileUtils::setWritablePath(const std::string& path) {
    // An empty path goes back to the default folder.
    writablePath_ = path.empty() ? std::string() : withTrailingSlash(path);
}

std::string FileUtils::getWritablePath() const {
    const std::string path =
        writablePath_.empty() ? withTrailingSlash(defaultWritablePath()) : writablePath_;
    if (!createDirectory(path))
        ZX_LOGE("FileUtils: cannot create the writable folder \"%s\"", path.c_str());
    return path;
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories also returns false when the folder was already there, so the answer comes
    // from looking at the result.
    return fs::is_directory(path, ec);
}

} // namespace zx
