/*
 * Finds, reads, writes and lists files and converts property lists to and from values. A name is
 * normalised, then checked as a full path or tried against the search paths in order. Reads pass
 * through the read cache, the disk and the read filter, in that order; writes go to a temporary
 * file that is renamed over the target. Package paths keep their short form in results and gain
 * the base folder only for disk access. One recursive mutex guards the settings and caches, and
 * the path cache must be cleared whenever a name could resolve differently.
 */
#include "platform/FileUtils.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Base64.h"
#include "base/Log.h"
#include "base/XmlReader.h"

namespace fenmo2d {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPackageRootName = FileUtils::kPackageRoot;
// isPackagePath compares this many characters and readPackage cuts them off, so it has to change
// together with the root's name.
constexpr size_t kPackageRootLength = 7; // strlen("assets/")
constexpr const char* kAppFolderName = "plumora/";
// Between an atomic write's target name and the writer's process id.
constexpr const char* kTemporaryInfix = ".tmp-";

FileUtils* s_instance = nullptr;

// An empty path stays empty, so a missing folder never turns into the root "/".
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool endsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A path shorter than the prefix compares unequal, so "assets" without its slash is not a package
// path.
bool isPackagePath(const std::string& path)
{
    return path.compare(0, kPackageRootLength, kPackageRootName) == 0;
}

// stat follows symbolic links, so a link to a regular file counts as a regular file in the checks
// built on this.
bool statPath(const std::string& path, struct stat& st)
{
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return statPath(path, st) && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path)
{
    struct stat st;
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

// Resolves "." and ".." components and repeated slashes of a path, lexically.
// A relative path must not climb above its start (false); an absolute one
// stops at "/". A trailing slash is kept.
bool normalisePath(const std::string& path, std::string& out)
{
    const bool absolute = !path.empty() && path.front() == '/';
    // The views point into path, so out must be a different string: it is overwritten while the
    // parts are still being read.
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The loop also runs with start equal to the size, where it finds one empty part and skips it.
    // For "a//b/./../c/" the parts a and c remain, and the result is "a/c/".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            else if (!absolute)
                return false;
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    // A path that reduces to nothing gets no slash: "a/../" becomes an empty string and not "/",
    // which would be an absolute path.
    if (!parts.empty() && !path.empty() && path.back() == '/') out += '/';
    return true;
}

// ---- property lists ----

std::string_view trimmed(const std::string& s)
{
    // The result is a view into s, so s has to outlive it.
    std::string_view v(s);
    auto sp = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!v.empty() && sp(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && sp(v.back()))
        v.remove_suffix(1);
    return v;
}

// Declared ahead because dictionaries and values parse each other recursively.
bool plistValue(const XmlElement& e, Value& out, std::string& err);

// The children alternate between key and value, so the loop steps by two and four children make
// two entries. A key that occurs twice keeps its later value. On an error the map may be partly
// filled, which is why plistValue passes a local one.
bool plistDict(const XmlElement& e, ValueMap& out, std::string& err)
{
    const auto& kids = e.children;
    for (size_t i = 0; i < kids.size(); i += 2) {
        if (kids[i].name != "key") {
            err = "<" + kids[i].name + "> where a <key> belongs in <dict>";
            return false;
        }
        if (i + 1 >= kids.size()) {
            err = "<key>" + kids[i].text + "</key> has no value";
            return false;
        }
        Value v;
        if (!plistValue(kids[i + 1], v, err)) return false;
        out[kids[i].text] = std::move(v);
    }
    return true;
}

// Sets out only once the element has parsed completely, nested values included. On failure the
// caller's value stays as it was and err describes the innermost problem.
bool plistValue(const XmlElement& e, Value& out, std::string& err)
{
    const std::string& n = e.name;
    if (n == "dict") {
        ValueMap m;
        if (!plistDict(e, m, err)) return false;
        out = Value(std::move(m));
    } else if (n == "array") {
        ValueVector list;
        list.reserve(e.children.size());
        for (const auto& c : e.children) {
            Value v;
            if (!plistValue(c, v, err)) return false;
            list.push_back(std::move(v));
        }
        out = Value(std::move(list));
    } else if (n == "string") {
        out = Value(e.text);
    } else if (n == "integer") {
        std::string_view t = trimmed(e.text);
        // from_chars does not accept a leading plus sign, so it is removed first: "+12" is read as
        // 12.
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        long long v = 0;
        auto res = std::from_chars(t.data(), t.data() + t.size(), v);
        // Parsing has to reach the end of the text, so "12px" is refused and not read as 12. A
        // number too big for long long fails through res.ec.
        if (res.ec == std::errc() && res.ptr == t.data() + t.size()) {
            if (v >= INT_MIN && v <= INT_MAX) {
                out = Value(static_cast<int>(v));
            } else {
                out = Value(static_cast<double>(v)); // kept as a number beyond the int range
            }
        } else {
            err = "bad <integer> '" + e.text + "'";
            return false;
        }
    } else if (n == "real") {
        std::string_view t = trimmed(e.text);
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        double d = 0.0;
        // from_chars ignores the locale, so the decimal point is read the same under any language
        // setting.
        auto res = std::from_chars(t.data(), t.data() + t.size(), d);
        if (res.ec != std::errc() || res.ptr != t.data() + t.size()) {
            err = "bad <real> '" + e.text + "'";
            return false;
        }
        out = Value(d);
    } else if (n == "true" || n == "false") {
        out = Value(n == "true");
    } else if (n == "date") {
        out = Value(std::string(trimmed(e.text)));
    } else if (n == "data") {
        std::vector<unsigned char> bytes;
        if (!base64Decode(e.text, bytes)) {
            err = "bad base64 in <data>";
            return false;
        }
        // The bytes travel in a std::string, where zeros are allowed, so the length comes from its
        // size and not from a terminator.
        out = Value(std::string(bytes.begin(), bytes.end()));
    } else {
        err = "unknown element <" + n + ">";
        return false;
    }
    return true;
}

// Parses a plist document and returns its single top-level value.
bool parsePlist(const char* bytes, size_t size, Value& out, std::string& err)
{
    if (!bytes || size == 0) {
        err = "empty or unreadable";
        return false;
    }
    XmlElement root;
    if (!XmlReader::parse(std::string_view(bytes, size), root, err)) return false;
    if (root.name != "plist") {
        err = "root element is <" + root.name + ">, not <plist>";
        return false;
    }
    // Exactly one child is demanded, which also makes the access to the first child below valid.
    if (root.children.size() != 1) {
        err = "<plist> holds " + std::to_string(root.children.size()) + " values, not one";
        return false;
    }
    return plistValue(root.children[0], out, err);
}

// Quotes stay as they are, because the text is only placed between tags and never inside an
// attribute.
void xmlEscape(const std::string& s, std::string& out)
{
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

// Appends to out, one level deeper per recursion, with indent counting the tabs.
void writePlistValue(const Value& v, int indent, std::string& out)
{
    std::string pad(static_cast<size_t>(indent), '\t');
    switch (v.getType()) {
    case Value::Type::NONE:
        // A null has no plist form and writes nothing, so an array of 1, null, 2 is written with
        // two elements.
        return;
    case Value::Type::BYTE:
    case Value::Type::INTEGER:
        out += pad + "<integer>" + v.asString() + "</integer>\n";
        break;
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE:
        out += pad + "<real>" + v.asString() + "</real>\n";
        break;
    case Value::Type::BOOLEAN:
        out += pad + (v.asBool() ? "<true/>\n" : "<false/>\n");
        break;
    case Value::Type::STRING:
        out += pad + "<string>";
        xmlEscape(v.asString(), out);
        out += "</string>\n";
        break;
    case Value::Type::VECTOR:
        out += pad + "<array>\n";
        for (const auto& item : v.asValueVector())
            writePlistValue(item, indent + 1, out);
        out += pad + "</array>\n";
        break;
    case Value::Type::MAP:
        out += pad + "<dict>\n";
        for (const auto& [key, item] : v.asValueMap()) {
            // Skipped before the key is written: a key without its value would shift the pairs,
            // and plistDict would refuse the file.
            if (item.isNull()) continue;
            out += pad + "\t<key>";
            xmlEscape(key, out);
            out += "</key>\n";
            writePlistValue(item, indent + 1, out);
        }
        out += pad + "</dict>\n";
        break;
    }
}

} // namespace

// ---- instance ----

FileUtils* FileUtils::getInstance()
{
    if (!s_instance) s_instance = new FileUtils();
    return s_instance;
}

void FileUtils::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

FileUtils::FileUtils()
{
    rebuildSearchPaths();
}

// ---- search paths ----

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _searchPaths;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // The paths are kept as the caller gave them and _searchPaths is derived from them, so
    // getSearchPaths returns the resolved form.
    _originalSearchPaths = paths;
    rebuildSearchPaths();
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    if (path.empty()) return;
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (front) {
        _originalSearchPaths.insert(_originalSearchPaths.begin(), path);
    } else {
        _originalSearchPaths.push_back(path);
    }
    rebuildSearchPaths();
}

void FileUtils::setSearchPathNames(const std::string& path, std::set<std::string> names)
{
    std::string full;
    // lookUp finds the limit by comparing strings, so the key must be built exactly as
    // rebuildSearchPaths builds a search path: package prefix, trailing slash, then normalisation.
    if (path.empty() || !resolveName(withSlash(isAbsolutePath(path) ? path : kPackageRootName + path), full)) return;
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // The names are relative names with their folder, as lookUp compares them with the whole
    // normalised name. An empty set hides the search path from file lookups altogether.
    _searchPathNames[full] = std::move(names);
    _fullPathCache.clear();
}

void FileUtils::clearSearchPathNames(const std::string& path)
{
    std::string full;
    if (path.empty() || !resolveName(withSlash(isAbsolutePath(path) ? path : kPackageRootName + path), full)) return;
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _searchPathNames.erase(full);
    _fullPathCache.clear();
}

std::string FileUtils::getDefaultResourceRootPath() const
{
    return kPackageRootName;
}

void FileUtils::setDefaultResourceRootPath(const std::string& dir)
{
    std::string root = withSlash(dir);
    // The resource store relies on the package root's name.
    if (!endsWith(root, kPackageRootName)) {
        logWarning("FileUtils: package root '%s' ignored: it does not end in %s", root.c_str(),
                   kPackageRootName);
        return;
    }
    // "/opt/game/assets/" gives the base "/opt/game/"; "assets/" alone gives an empty base, so
    // package files are then found from the working directory.
    setPackageBaseDir(root.substr(0, root.size() - kPackageRootLength));
}

std::string FileUtils::getPackageBaseDir() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _packageBaseDir;
}

void FileUtils::setPackageBaseDir(const std::string& dir)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _packageBaseDir = withSlash(dir);
    // Cached paths were checked against the old base, and a name reported missing there may exist
    // under the new one.
    _fullPathCache.clear();
    _notifiedMissing.clear();
}

// Two kinds of full path count: disk paths from "/" and package paths. Neither goes through the
// search paths.
bool FileUtils::isAbsolutePath(const std::string& path) const
{
    return (!path.empty() && path[0] == '/') || isPackagePath(path);
}

// With the base "/opt/game/", "assets/a.png" becomes "/opt/game/assets/a.png"; a path outside the
// package passes unchanged.
std::string FileUtils::diskPath(const std::string& fullPath) const
{
    if (!isPackagePath(fullPath)) return fullPath;
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _packageBaseDir + fullPath;
}

// The setters call this with the mutex held; in the constructor no other thread has the object
// yet. Empty and refused paths are left out. The resolved ones end in a slash, so lookUp can
// append a folder directly: "hd" becomes "assets/hd/".
void FileUtils::rebuildSearchPaths()
{
    _searchPaths.clear();
    bool hasRoot = false;
    for (const auto& p : _originalSearchPaths) {
        if (p.empty()) continue;
        std::string full;
        if (!resolveName(withSlash(isAbsolutePath(p) ? p : kPackageRootName + p), full)) continue;
        if (full == kPackageRootName) hasRoot = true;
        _searchPaths.push_back(std::move(full));
    }
    // The package root is searched even if the caller did not list it, but then last. A caller who
    // lists it decides its rank.
    if (!hasRoot) _searchPaths.push_back(kPackageRootName);
    _fullPathCache.clear();
    _notifiedMissing.clear();
}

std::string FileUtils::getWritablePath()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Chosen on the first call and then kept. Setting an empty writable path makes the next call
    // choose again.
    if (_writablePath.empty()) {
        std::string base;
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // Only a value that begins with a slash is usable: with a relative XDG_DATA_HOME, HOME is
        // tried next.
        if (xdg && xdg[0] == '/') {
            base = withSlash(xdg);
        } else if (home && home[0] == '/') {
            base = withSlash(home) + ".local/share/";
        } else {
            base = "/tmp/";
        }
        _writablePath = base + kAppFolderName;
        if (!createDirectory(_writablePath)) {
            logWarning("FileUtils: cannot create the writable folder %s", _writablePath.c_str());
        }
    }
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& dir)
{
    std::string path = dir;
    // Files there have full paths beginning with "/": a relative folder is taken from the working directory.
    if (!path.empty() && path.front() != '/') {
        std::error_code ec;
        const fs::path cwd = fs::current_path(ec);
        // From the working directory "/app", "save/../data" becomes "/app/data", and the slash is
        // added below.
        if (!ec) path = (cwd / path).lexically_normal().string();
    }
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _writablePath = withSlash(path);
}

// ---- lookup ----

void FileUtils::purgeCachedEntries()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _fullPathCache.clear();
    _notifiedMissing.clear();
    _refusedNames.clear();
}

void FileUtils::clearPathCache()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _fullPathCache.clear();
}

void FileUtils::setSearchPathRewrite(SearchPathRewrite rewrite)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _rewrite = std::move(rewrite);
    // Cached paths were produced by the previous hook.
    _fullPathCache.clear();
}

void FileUtils::setReadFilter(ReadFilter filter)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Reads copy the hook under the lock and call it without, so a read already under way may
    // still use the old filter after this returns.
    _readFilter = std::move(filter);
}

void FileUtils::setReadCache(ReadCache cache)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _readCache = std::move(cache);
}

void FileUtils::setRawReadForTesting(RawRead read)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _rawRead = std::move(read);
}

void FileUtils::setRawWriteForTesting(RawWrite write)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _rawWrite = std::move(write);
}

void FileUtils::setPopupNotify(bool notify)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _popupNotify = notify;
}

bool FileUtils::isPopupNotify() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _popupNotify;
}

bool FileUtils::resolveName(const std::string& name, std::string& resolved)
{
    // Packaged full paths and relative names are normalised as one relative path,
    // so neither may climb above the package root or its search path.
    const bool packaged = isPackagePath(name);
    bool ok = normalisePath(name, resolved);
    // "assets/../x" leaves the package and is refused. "assets/." comes out as "assets", which is
    // the root itself without its slash, so it is accepted and the slash restored.
    if (ok && packaged && !isPackagePath(resolved)) {
        ok = resolved + '/' == kPackageRootName;
        if (ok) resolved = kPackageRootName;
    }
    if (ok) return true;
    resolved.clear();
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // insert tells whether the name is new, so each refused name is logged once until
    // purgeCachedEntries forgets it.
    if (_refusedNames.insert(name).second)
        logWarning("FileUtils: refused \"%s\": it climbs out of %s", name.c_str(),
                   packaged ? "the package" : "its search path");
    return false;
}

std::string FileUtils::lookUp(const std::string& rawName, bool notify)
{
    if (rawName.empty()) return std::string();
    std::string filename;
    if (!resolveName(rawName, filename)) return std::string();
    if (isAbsolutePath(filename)) {
        // Full paths are checked on disk at each call and returned in normalised form; only
        // searched names are cached.
        if (isRegularFile(diskPath(filename))) return filename;
    } else {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        // A hit is returned without looking at the disk, which is why removing, renaming and
        // writing files clear the cache. Misses are not stored, so a file that appears later is
        // found.
        auto cached = _fullPathCache.find(rawName);
        if (cached != _fullPathCache.end()) return cached->second;

        // "ui/a.png" splits into "ui/" and "a.png", so the search path "assets/hd/" yields the
        // candidate "assets/hd/ui/a.png".
        size_t slash = filename.rfind('/');
        std::string folder = slash == std::string::npos ? std::string() : filename.substr(0, slash + 1);
        std::string file = slash == std::string::npos ? filename : filename.substr(slash + 1);
        // The first search path that has the file wins, so a folder placed earlier overrides the
        // same file in a later one.
        for (const auto& searchPath : _searchPaths) {
            if (auto limited = _searchPathNames.find(searchPath);
                limited != _searchPathNames.end() && !limited->second.count(filename))
                continue;
            std::string dir = searchPath + folder;
            // The hook may point to another folder or file name; an empty result skips this search
            // path.
            std::string candidate = _rewrite ? _rewrite(dir, file) : dir + file;
            if (!candidate.empty() && isRegularFile(diskPath(candidate))) {
                _fullPathCache.emplace(rawName, candidate);
                return candidate;
            }
        }
    }
    if (notify) {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        // The name is recorded only while notification is on, so one missed while it was off can
        // still be reported later.
        if (_popupNotify && _notifiedMissing.insert(rawName).second) {
            logWarning("FileUtils: file not found: %s", rawName.c_str());
        }
    }
    return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& filename)
{
    return lookUp(filename, true);
}

bool FileUtils::isFileExist(const std::string& filename)
{
    // Without notification a probe for a missing file does not use up the single warning that a
    // later lookup would give.
    return !lookUp(filename, false).empty();
}

bool FileUtils::isDirectoryExist(const std::string& rawPath)
{
    std::string dirPath;
    if (rawPath.empty() || !resolveName(rawPath, dirPath)) return false;
    if (isAbsolutePath(dirPath)) return isDirectory(diskPath(dirPath));
    // The loop runs over a copy, so the mutex is not held during the disk checks.
    for (const auto& searchPath : getSearchPaths()) {
        if (isDirectory(diskPath(searchPath + dirPath))) return true;
    }
    return false;
}

// ---- reading ----

bool FileUtils::readWholeFile(const std::string& fullPath, Data& out) const
{
    // Cleared first, so a failed read leaves out empty. An empty result with true means that the
    // file itself is empty.
    out.clear();
    RawRead rawRead;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        rawRead = _rawRead;
    }
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        logWarning("FileUtils: cannot open %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    struct stat st;
    // fstat asks about the file that was opened, so a rename between open and check cannot mix up
    // two files.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        logWarning("FileUtils: %s is not a regular file", fullPath.c_str());
        ::close(fd);
        return false;
    }
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > kMaxFileSize) {
        logWarning("FileUtils: %s is too large (%lld bytes)", fullPath.c_str(),
                   static_cast<long long>(st.st_size));
        ::close(fd);
        return false;
    }
    size_t size = static_cast<size_t>(st.st_size);
    // malloc(0) may return null, which would look like a lack of memory, so an empty file ends
    // here.
    if (size == 0) {
        ::close(fd);
        return true;
    }
    auto* buf = static_cast<unsigned char*>(std::malloc(size));
    if (!buf) {
        log("FileUtils: out of memory reading %s", fullPath.c_str());
        ::close(fd);
        return false;
    }
    size_t got = 0;
    while (got < size) {
        long n = rawRead ? rawRead(fd, buf + got, size - got)
                         : static_cast<long>(::read(fd, buf + got, size - got));
        // A signal may interrupt the call before any byte arrives, and that is retried. A partial
        // read just continues: 10 bytes may come as 6 and then 4. End of file or another error
        // leaves the loop and shows up as a short read.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // Saved before close, which may change errno.
    int readErrno = errno;
    ::close(fd);
    if (got != size) {
        logWarning("FileUtils: short read of %s: %zu of %zu bytes (%s)", fullPath.c_str(), got, size,
                   std::strerror(readErrno));
        std::free(buf);
        return false;
    }
    out.fastSet(buf, size);
    return true;
}

Data FileUtils::getDataFromFile(const std::string& filename)
{
    std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) return Data();
    if (fullPath[0] == '/') return readGeneric(fullPath);
    if (isPackagePath(fullPath)) return readPackage(fullPath);
    // A rewrite hook produced a path of neither kind: read it as it stands.
    return readGeneric(fullPath);
}

Data FileUtils::readGeneric(const std::string& fullPath)
{
    return readThroughHooks(fullPath, fullPath);
}

Data FileUtils::readPackage(const std::string& fullPath)
{
    std::string relative = fullPath.substr(kPackageRootLength);
    std::string diskFile;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        diskFile = _packageBaseDir + kPackageRootName + relative;
    }
    // The hooks get the package path as the file's name, while the disk path serves only the read,
    // so cache keys do not depend on the base folder.
    return readThroughHooks(fullPath, diskFile);
}

Data FileUtils::readThroughHooks(const std::string& fullPath, const std::string& diskFile)
{
    ReadCache cache;
    // The hooks are copied so that they run without the mutex, and a slow one does not block other
    // threads' lookups.
    ReadFilter filter;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        cache = _readCache;
        filter = _readFilter;
    }
    Data data;
    // A cache hit skips the filter, so the cache has to supply the bytes in their final form.
    if (cache && cache(fullPath, data)) return data;
    if (!readWholeFile(diskFile, data)) return Data();
    if (filter) filter(fullPath, data);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename)
{
    Data data = getDataFromFile(filename);
    if (data.isNull()) return std::string();
    return std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

long FileUtils::getFileSize(const std::string& filePath)
{
    // A name that is not found becomes an empty path, which statPath refuses, so the result is -1;
    // an existing empty file gives 0.
    std::string full = isAbsolutePath(filePath) ? filePath : lookUp(filePath, false);
    struct stat st;
    if (!statPath(diskPath(full), st) || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long>(st.st_size);
}

std::vector<std::string> FileUtils::listFiles(const std::string& rawPath)
{
    std::vector<std::string> out;
    std::string dirPath;
    if (!resolveName(rawPath, dirPath)) return out;
    std::string dir = dirPath;
    if (!isAbsolutePath(dir)) {
        // Only the first search path that has the folder is listed; the contents of the others are
        // not merged in. An empty name therefore lists the first search path that exists.
        for (const auto& searchPath : getSearchPaths()) {
            if (isDirectory(diskPath(searchPath + dirPath))) {
                dir = searchPath + dirPath;
                break;
            }
        }
    }
    std::error_code ec;
    fs::directory_iterator it(diskPath(dir), ec);
    if (ec) {
        logWarning("FileUtils: cannot list %s: %s", rawPath.c_str(), ec.message().c_str());
        return out;
    }
    std::string base = withSlash(dir);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string name = base + it->path().filename().string();
        // The trailing slash lets callers tell folders from files without another disk check.
        if (it->is_directory(ec)) name += '/';
        out.push_back(std::move(name));
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// ---- writing ----

bool FileUtils::createDirectory(const std::string& fullPath)
{
    if (fullPath.empty()) return false;
    std::string dirPath = diskPath(fullPath);
    if (isDirectory(dirPath)) return true;
    std::error_code ec;
    fs::create_directories(dirPath, ec);
    // Success is judged by whether the folder exists, so one that another process created in the
    // meantime counts too.
    if (!isDirectory(dirPath)) {
        logWarning("FileUtils: cannot create directory %s: %s", dirPath.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& fullPath)
{
    std::string dirPath = diskPath(fullPath);
    if (!isDirectory(dirPath)) {
        logWarning("FileUtils: cannot remove %s: not a directory", dirPath.c_str());
        return false;
    }
    std::error_code ec;
    fs::remove_all(dirPath, ec);
    // Cleared even after an error, because remove_all may already have deleted part of the tree.
    clearPathCache();
    if (ec) {
        logWarning("FileUtils: cannot remove directory %s: %s", dirPath.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath)
{
    std::string filePath = diskPath(fullPath);
    if (::unlink(filePath.c_str()) != 0) {
        logWarning("FileUtils: cannot remove %s: %s", filePath.c_str(), std::strerror(errno));
        return false;
    }
    clearPathCache();
    return true;
}

bool FileUtils::renameFile(const std::string& dirPath, const std::string& oldName, const std::string& newName)
{
    std::string dir = withSlash(dirPath);
    return renameFile(dir + oldName, dir + newName);
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath)
{
    // rename replaces an existing target in one step, but it fails when the two paths lie on
    // different file systems.
    if (::rename(diskPath(oldFullPath).c_str(), diskPath(newFullPath).c_str()) != 0) {
        logWarning("FileUtils: cannot rename %s to %s: %s", oldFullPath.c_str(), newFullPath.c_str(),
                   std::strerror(errno));
        return false;
    }
    clearPathCache();
    return true;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath)
{
    return writeBytesToFile(reinterpret_cast<const unsigned char*>(text.data()), text.size(), fullPath);
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath)
{
    return writeBytesToFile(data.getBytes(), data.getSize(), fullPath);
}

bool FileUtils::writeBytesToFile(const unsigned char* bytes, size_t size, const std::string& target)
{
    if (target.empty() || target.back() == '/') {
        logWarning("FileUtils: cannot write to '%s': not a file path", target.c_str());
        return false;
    }
    std::string fullPath = diskPath(target);
    RawWrite rawWrite;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        rawWrite = _rawWrite;
    }
    // The process id and a counter shared by all threads keep concurrent writers apart, giving a
    // name such as "save.plist.tmp-4711-0". removeStaleTemporaryFiles parses this form, so the two
    // must change together. The file lies beside its target because a rename works only within one
    // file system.
    static std::atomic<unsigned> counter{0};
    std::string tmp =
        fullPath + kTemporaryInfix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logWarning("FileUtils: cannot create %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    // With size 0 the loop does not run, bytes is never touched and an empty file is written.
    while (done < size) {
        long n = rawWrite ? rawWrite(fd, bytes + done, size - done)
                          : static_cast<long>(::write(fd, bytes + done, size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename does; otherwise a power loss could leave the
    // target's name on a file without its contents.
    if (ok && ::fsync(fd) != 0) ok = false;
    int err = errno;
    // close can report a write error that was held back until then, so its result counts as well.
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        logWarning("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    // Until here the target is untouched. Readers see either the old file or the complete new one.
    if (::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        logWarning("FileUtils: cannot replace %s: %s", fullPath.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    size_t slash = fullPath.rfind('/');
    // "a" gives ".", "/a" gives "/", and "/d/a" gives "/d".
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : fullPath.substr(0, slash));
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a folder that cannot be opened or synced does not turn
    // the write into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // The new file may take precedence over one that a cached name found in a later search path.
    clearPathCache();
    return true;
}

int FileUtils::removeStaleTemporaryFiles(const std::string& target)
{
    const std::string fullPath = diskPath(target);
    const size_t slash = fullPath.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : fullPath.substr(0, slash + 1);
    // For "/d/save.plist" this is "save.plist.tmp-", which leaves the target itself and other
    // files' temporaries alone.
    const std::string prefix = fullPath.substr(slash == std::string::npos ? 0 : slash + 1) + kTemporaryInfix;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return 0;
    int removed = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // <prefix><pid>-<n>: the writer's process id decides whether the file is still being written.
        const char* digits = name.c_str() + prefix.size();
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(digits, &end, 10);
        // "4711-0" yields 4711; a name without digits, without the dash or with a number out of
        // range is left alone. The id must be positive, because kill treats zero and negative
        // values as process groups.
        if (end == digits || *end != '-' || errno != 0 || pid <= 0 || pid > INT_MAX) continue;
        // Signal 0 delivers nothing and only asks whether the process exists. EPERM means that it
        // exists but belongs to someone else, so the file is kept. This process's own files are
        // kept too, as another thread may be writing one.
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
        const std::string path = it->path().string();
        std::error_code sizeError;
        // Read before the unlink, and only for the log; a failure here does not stop the removal.
        const auto bytes = fs::file_size(it->path(), sizeError);
        if (::unlink(path.c_str()) == 0) {
            ++removed;
            log("FileUtils: removed %s (%llu bytes) left by an interrupted write", path.c_str(),
                sizeError ? 0ull : static_cast<unsigned long long>(bytes));
        } else {
            logWarning("FileUtils: cannot remove %s: %s", path.c_str(), std::strerror(errno));
        }
    }
    return removed;
}

// ---- property lists ----

namespace {

// Parses plist bytes whose root must be of the wanted kind; source names the input in the log.
bool plistRoot(const unsigned char* bytes, size_t size, const std::string& source, Value::Type wanted,
               Value& out)
{
    std::string err;
    if (!parsePlist(reinterpret_cast<const char*>(bytes), size, out, err)) {
        log("FileUtils: malformed plist %s: %s", source.c_str(), err.c_str());
        return false;
    }
    // The callers take the map or the vector out of the value without asking again, so its kind
    // has to be settled here.
    if (out.getType() != wanted) {
        logWarning("FileUtils: plist %s: root is not %s", source.c_str(),
                   wanted == Value::Type::MAP ? "a <dict>" : "an <array>");
        return false;
    }
    return true;
}

} // namespace

ValueMap FileUtils::getValueMapFromData(const char* bytes, size_t size)
{
    Value v;
    if (!plistRoot(reinterpret_cast<const unsigned char*>(bytes), size, "(memory)", Value::Type::MAP, v))
        return {};
    return std::move(v.asValueMap());
}

ValueVector FileUtils::getValueVectorFromData(const char* bytes, size_t size)
{
    Value v;
    if (!plistRoot(reinterpret_cast<const unsigned char*>(bytes), size, "(memory)", Value::Type::VECTOR, v))
        return {};
    return std::move(v.asValueVector());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename)
{
    Data data = getDataFromFile(filename);
    Value v;
    // A missing file gives empty data, which parsePlist refuses, so the caller gets the same empty
    // map as for a malformed file; only the log tells them apart.
    if (!plistRoot(data.getBytes(), data.getSize(), filename, Value::Type::MAP, v)) return {};
    return std::move(v.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename)
{
    Data data = getDataFromFile(filename);
    Value v;
    if (!plistRoot(data.getBytes(), data.getSize(), filename, Value::Type::VECTOR, v)) return {};
    return std::move(v.asValueVector());
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<plist version=\"1.0\">\n";
    // The whole map is written as the one top-level value that parsePlist expects when the file is
    // read back.
    writePlistValue(Value(dict), 0, out);
    out += "</plist>\n";
    return writeStringToFile(out, fullPath);
}

} // namespace fenmo2d
