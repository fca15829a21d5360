#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Data.h"
#include "base/Value.h"

namespace fenmo2d {

// File access through search paths, whole-file reads and property lists.
//
// Every relative name is looked up in the search paths in order; the package
// root "assets/" is always the last one. As on the phone, packaged files have
// full paths beginning with "assets/" (kept relative: they are resolved on disk
// against the package base directory, the folder that contains assets/), and
// files elsewhere (the writable directory) have full paths beginning with "/".
// Names are normalised ("." and ".." resolved) before they are joined to a
// search path; a name that climbs out of its search path, or a packaged path
// that climbs out of the package, is refused with a logged error. Absolute
// paths beginning with "/" are normalised but otherwise taken as they are.
// Found paths are cached per name until the search paths change. Paths, the
// cache and the hooks are guarded by one lock, so worker threads (asynchronous
// loading) may read files too.
class FileUtils
{
  public:
    // Largest file a whole-file read accepts.
    static constexpr size_t kMaxFileSize = 256u * 1024u * 1024u;
    // The package-root search path; full paths of packaged files begin with it.
    static constexpr const char* kPackageRoot = "assets/";

    // Maps one search-path candidate (dir = search path plus the name's own
    // folder, file = the name's last component) to the path whose existence is
    // tested; an empty result skips that search path.
    using SearchPathRewrite = std::function<std::string(const std::string& dir, const std::string& file)>;
    // Runs on the bytes of every complete whole-file read (in place); not after a failed or short read.
    using ReadFilter = std::function<void(const std::string& fullPath, Data& data)>;
    // Consulted before a file is opened: true with the bytes to return instead of reading it.
    using ReadCache = std::function<bool(const std::string& fullPath, Data& out)>;
    // Stands in for read(2) in whole-file reads (tests simulate short reads with it).
    using RawRead = std::function<long(int fd, unsigned char* buf, size_t count)>;
    // Stands in for write(2) in atomic writes (tests stop a process in mid-write with it).
    using RawWrite = std::function<long(int fd, const unsigned char* buf, size_t count)>;

    static FileUtils* getInstance();
    static void destroyInstance();

    // The full search paths, each ending in '/', the package root last.
    std::vector<std::string> getSearchPaths() const;
    // Replaces the search paths; relative entries are taken under the package root.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    // Limits the search path `path` to these names (relative names as looked
    // up): a lookup of any other name passes it by. A later call replaces the
    // set; clearSearchPathNames lifts the limit.
    void setSearchPathNames(const std::string& path, std::set<std::string> names);
    void clearSearchPathNames(const std::string& path);
    // The package-root search path, always "assets/".
    std::string getDefaultResourceRootPath() const;
    // Places the package from its root folder on disk, which must end in "assets/":
    // the package base directory becomes the folder that contains it.
    void setDefaultResourceRootPath(const std::string& dir);
    // The folder that contains assets/, ending in '/'; "" (the default) is the working directory.
    std::string getPackageBaseDir() const;
    void setPackageBaseDir(const std::string& dir);

    // The per-user writable folder, ending in '/'. Defaults to
    // $XDG_DATA_HOME/plumora/ (or ~/.local/share/plumora/), created on first use.
    std::string getWritablePath();
    // A relative folder is taken under the current working directory.
    void setWritablePath(const std::string& dir);

    // The full path of a file through the search paths (absolute names are
    // only checked); "" when it is missing.
    std::string fullPathForFilename(const std::string& filename);
    void purgeCachedEntries();
    void setSearchPathRewrite(SearchPathRewrite rewrite);
    void setReadFilter(ReadFilter filter);
    void setReadCache(ReadCache cache);
    // An empty function restores read(2).
    void setRawReadForTesting(RawRead read);
    // An empty function restores write(2).
    void setRawWriteForTesting(RawWrite write);
    // The missing-file notice: when on, each missing name is logged once.
    void setPopupNotify(bool notify);
    bool isPopupNotify() const;

    // The whole file's bytes; empty on any failure (missing, unreadable, short read).
    // Full paths beginning with "/" take the generic read, packaged ones the package read.
    Data getDataFromFile(const std::string& filename);
    std::string getStringFromFile(const std::string& filename);

    // True for a full path: one beginning with "/" or with the package root "assets/".
    bool isAbsolutePath(const std::string& path) const;
    // True for a regular file found through the search paths (no missing-file notice).
    bool isFileExist(const std::string& filename);
    // True for a directory (absolute, or found under a search path).
    bool isDirectoryExist(const std::string& dirPath);
    // Creates the directory and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& dirPath);
    // Removes the directory with everything in it.
    bool removeDirectory(const std::string& dirPath);
    bool removeFile(const std::string& filePath);
    bool renameFile(const std::string& dirPath, const std::string& oldName, const std::string& newName);
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath);
    // Writes atomically: a temporary file beside the target (named target + ".tmp-<pid>-<n>"),
    // flushed to disk, then renamed over it.
    bool writeStringToFile(const std::string& text, const std::string& fullPath);
    bool writeDataToFile(const Data& data, const std::string& fullPath);
    bool writeBytesToFile(const unsigned char* bytes, size_t size, const std::string& fullPath);
    // Removes the temporary files that atomic writes of this target left behind
    // when their process died before the rename (those of running processes
    // stay); logged. Returns how many were removed.
    int removeStaleTemporaryFiles(const std::string& fullPath);
    // Size in bytes of a file (relative names through the search paths); -1 when missing.
    long getFileSize(const std::string& filePath);
    // Full paths of a directory's entries, sorted; folders end in '/'.
    std::vector<std::string> listFiles(const std::string& dirPath);

    // XML property lists. A missing or malformed file, or a root of the other
    // kind, logs an error and gives an empty result. <data> becomes a string
    // holding the decoded bytes, <date> a string holding the date text.
    ValueMap getValueMapFromFile(const std::string& filename);
    ValueMap getValueMapFromData(const char* bytes, size_t size);
    ValueVector getValueVectorFromFile(const std::string& filename);
    ValueVector getValueVectorFromData(const char* bytes, size_t size);
    // Writes a dictionary as an XML property list (atomically).
    bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath);

  private:
    FileUtils();

    std::string lookUp(const std::string& filename, bool notify);
    // The normalised form of a name or full path; false (logged once per name) when it climbs out.
    bool resolveName(const std::string& name, std::string& resolved);
    void rebuildSearchPaths();
    // Drops found paths (files were written or removed) but keeps the missing-file notices.
    void clearPathCache();
    // Where a full path lies on disk: packaged paths under the package base directory.
    std::string diskPath(const std::string& fullPath) const;
    // Reads a file under the writable directory or any other absolute path.
    Data readGeneric(const std::string& fullPath);
    // Reads a packaged file ("assets/..."); the desktop has no expansion archive.
    Data readPackage(const std::string& fullPath);
    // The cache hook, then the whole file at diskFile, then the filter on a complete read.
    Data readThroughHooks(const std::string& fullPath, const std::string& diskFile);
    bool readWholeFile(const std::string& fullPath, Data& out) const;

    mutable std::recursive_mutex _mutex;
    std::string _packageBaseDir;
    std::vector<std::string> _originalSearchPaths;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    std::unordered_map<std::string, std::string> _fullPathCache;
    std::set<std::string> _notifiedMissing;
    std::set<std::string> _refusedNames;
    // Search paths (full, with their '/') limited to a set of names.
    std::map<std::string, std::set<std::string>> _searchPathNames;
    SearchPathRewrite _rewrite;
    ReadFilter _readFilter;
    ReadCache _readCache;
    RawRead _rawRead;
    RawWrite _rawWrite;
    bool _popupNotify = true;
};

} // namespace fenmo2d
