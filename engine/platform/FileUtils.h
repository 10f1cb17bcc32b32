#pragma once

#include <string>
#include <vector>

namespace zx {

// File lookup for the engine and the game: where the shipped resources are,
// in which of their folders a name is looked for, and the writable folder
// where saves, the settings store and screenshots go.
//
// A resource name such as "btn1.wav" is looked for in each search folder in
// order (the game sets "hd" then "data"), then in the resource root itself.
// Search folders are relative to the root unless they are absolute.
class FileUtils final {
public:
    static FileUtils* getInstance();
    // Forgets every setting; the next getInstance() starts from the defaults.
    static void destroyInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Resources. The default root is $ZX_RESOURCES, else <executable dir>/../res.
    void setResourceRoot(const std::string& path);
    const std::string& getResourceRoot() const { return resourceRoot_; }
    void setSearchPaths(const std::vector<std::string>& folders);
    void addSearchPath(const std::string& folder);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of the first regular file found for name, or empty text.
    // An absolute path is returned as it is when the file exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    // The whole file, looked up as above; empty (and a log line) when it is
    // missing or cannot be read. An empty file also reads as empty.
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // The writable folder, always with a trailing slash and created when it
    // is asked for (a failure to create it is logged; the path is still
    // returned). Default: $XDG_DATA_HOME/zumbrelix, else
    // ~/.local/share/zumbrelix.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    // Creates the folder and its parents; true when it exists afterwards.
    static bool createDirectory(const std::string& path);

    // How reading a file by its path went.
    enum class ReadResult { Missing, Failed, Read };
    // The whole file at path (no lookup) into out, which is left empty unless
    // the result is Read. After Failed, errno says why.
    static ReadResult readFile(const std::string& path, std::string& out);

private:
    FileUtils();
    bool readWhole(const std::string& name, std::string& out) const;

    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

} // namespace zx
