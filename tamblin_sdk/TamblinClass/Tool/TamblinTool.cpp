#include "TamblinTool.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "2d/Node.h"
#include "PayloadScramble.h"
#include "TamblinFile.h"
#include "TamblinPlatform.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "base/ZipReader.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"

using namespace fenmo2d;

namespace {

// The source file and line the game log names, whoever calls it.
constexpr const char* kLogFile = "TamblinTool.cpp";
constexpr int kLogLine = 62;
constexpr char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// The design height over the design width of the layouts.
constexpr float kDesignAspect = 1136.f / 640.f;

bool s_logMode = false;
uint64_t s_randomState = 1;
TamblinTool* s_instance = nullptr;

TamblinTool::UnpackLimits& unpackLimits()
{
    static TamblinTool::UnpackLimits limits;
    return limits;
}

std::string& webUrl()
{
    static std::string url;
    return url;
}

std::string formatArgs(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(n));
    return text;
}

// True when a path below `dest` passes through a symbolic link already on disk.
bool passesThroughLink(const std::string& dest, const std::string& name)
{
    std::string path = dest;
    size_t start = 0;
    while (start < name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        path += "/" + name.substr(start, end - start);
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) return false; // nothing further exists yet
        if (S_ISLNK(st.st_mode)) return true;
        start = end + 1;
    }
    return false;
}

// The folder part of a relative entry name ("" for a top-level file).
std::string parentOf(const std::string& name)
{
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

} // namespace

TamblinTool* TamblinTool::getInstance()
{
    if (!s_instance) {
        // Any value that differs between runs seeds the generator: a fresh heap
        // address, the engine singletons and the time.
        int* probe = new (std::nothrow) int(99999);
        auto p = reinterpret_cast<intptr_t>(probe);
        delete probe;
        auto d = reinterpret_cast<intptr_t>(Director::getInstance());
        auto f = reinterpret_cast<intptr_t>(FileUtils::getInstance());
        auto u = reinterpret_cast<intptr_t>(UserDefault::getInstance());
        uint64_t x = static_cast<uint64_t>(p) - static_cast<uint64_t>(d) - static_cast<uint64_t>(f) -
                     static_cast<uint64_t>(u) - static_cast<uint64_t>(Clock::nowMs());
        seedRandomState(static_cast<int64_t>(x));
        engineSrand(static_cast<unsigned int>(Clock::time()));
        s_instance = new (std::nothrow) TamblinTool();
    }
    return s_instance;
}

void TamblinTool::SetLogMode(bool on)
{
    s_logMode = on;
}

bool TamblinTool::IsLogMode()
{
    return s_logMode;
}

void TamblinTool::Log(const char* format, ...)
{
    if (!s_logMode || !format) return;
    va_list args;
    va_start(args, format);
    std::string text = formatArgs(format, args);
    va_end(args);
    log("【GAME】【%s:%d】: %s", kLogFile, kLogLine, text.c_str());
}

void TamblinTool::AdLog(const char* format, ...)
{
    if (!s_logMode || !format) return;
    va_list args;
    va_start(args, format);
    std::string text = formatArgs(format, args);
    va_end(args);
    log("【AD】%s", text.c_str());
}

void TamblinTool::seedRandomState(int64_t x)
{
    uint64_t magnitude = x < 0 ? 0 - static_cast<uint64_t>(x) : static_cast<uint64_t>(x);
    uint64_t state = (magnitude & 0xffffffffu) % kRandomModulus;
    s_randomState = state == 0 ? 1 : state;
}

uint64_t TamblinTool::getRandomState()
{
    return s_randomState;
}

std::string TamblinTool::getCurrentLanguageCode()
{
    Application* app = Application::getInstance();
    return app ? app->getCurrentLanguageCode() : std::string();
}

int TamblinTool::randomInt(int min, int max)
{
    if (max < min) return min;
    int64_t span = static_cast<int64_t>(max) - min + 1;
    return static_cast<int>(min + engineRand() % span);
}

int TamblinTool::randomIntEx(int min, int max)
{
    s_randomState = s_randomState * kRandomMultiplier % kRandomModulus;
    if (max < min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min + 1);
    return static_cast<int>(min + static_cast<int64_t>(s_randomState % span));
}

float TamblinTool::randomFloat(float a, float b)
{
    double r = static_cast<double>(engineRand()) / 2147483647.0;
    return static_cast<float>(a + (static_cast<double>(b) - a) * r);
}

std::string TamblinTool::randomString(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += kRandomAlphabet[randomIntEx(0, 35)];
    return s;
}

bool TamblinTool::isPath(const std::string& text)
{
    return text.find_first_of("/\\") != std::string::npos;
}

std::string TamblinTool::getFileNameForPath(const std::string& path)
{
    size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string TamblinTool::getFileNameNoSuffix(const std::string& path)
{
    size_t at = path.find_last_of('.');
    return at == std::string::npos ? path : path.substr(0, at);
}

std::string TamblinTool::getSuffix(const std::string& name)
{
    size_t at = name.find_last_of('.');
    return at == std::string::npos ? name : name.substr(at + 1);
}

std::vector<std::string> TamblinTool::getFilePathVector(const std::string& directory)
{
    std::vector<std::string> names;
    DIR* dir = opendir(directory.c_str());
    if (!dir) {
        std::fprintf(stderr, "cannot open %s\n", directory.c_str());
        return names;
    }
    // Entries are looked up relative to the open directory, never by changing the working directory.
    int fd = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        struct stat st;
        if (fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

int64_t TamblinTool::getCurTimeSec()
{
    return static_cast<int64_t>(Clock::time());
}

int TamblinTool::getIntervalSecForFirstLaunch()
{
    uint32_t now = static_cast<uint32_t>(getCurTimeSec());
    return static_cast<int32_t>(now - static_cast<uint32_t>(TamblinFile::getInstance()->getFirstLaunchSec()));
}

int TamblinTool::getIntervalMinForFirstLaunch()
{
    return static_cast<int>(getCurTimeSec() / 60 - TamblinFile::getInstance()->getFirstLaunchMin());
}

int TamblinTool::getIntervalDayForFirstLaunch()
{
    return getIntervalMinForFirstLaunch() / 1440 + 1;
}

int TamblinTool::getIntervalDayForFirstLaunchUTC()
{
    return static_cast<int>(getCurTimeSec() / 86400 -
                            TamblinFile::getInstance()->getFirstLaunchSec() / 86400);
}

int TamblinTool::getABTestForFirstLaunchRandom(const std::string& key, int min, int max)
{
    if (!TamblinFile::getInstance()->isFirstLaunchGame()) return TamblinPlatform::getIntForKey(key, 0);
    int v = randomInt(min, max);
    TamblinPlatform::setIntForKey(key, v);
    return v;
}

int TamblinTool::getABCTestForFirstLaunchRandom(const std::string& key, const int* values, int count)
{
    if (!TamblinFile::getInstance()->isFirstLaunchGame()) return TamblinPlatform::getIntForKey(key, 0);
    if (!values || count <= 0) return 0;
    int v = values[randomInt(0, count - 1)];
    TamblinPlatform::setIntForKey(key, v);
    return v;
}

int64_t TamblinTool::startOf(const std::string& name)
{
    return _startTimes[name];
}

void TamblinTool::resetStartTime(const std::string& name)
{
    _startTimes[name] = 0;
}

void TamblinTool::setStartTime(const std::string& name)
{
    _startTimes[name] = getCurTimeSec();
}

int64_t TamblinTool::getIntervalTimeForStart(const std::string& name)
{
    int64_t start = startOf(name);
    return start == 0 ? 0 : getCurTimeSec() - start;
}

void TamblinTool::setStartTimeMsec(const std::string& name)
{
    _startTimes[name] = Clock::monotonicMs();
}

int64_t TamblinTool::getIntervalTimeMsecForStart(const std::string& name)
{
    int64_t start = startOf(name);
    return start == 0 ? 0 : Clock::monotonicMs() - start;
}

void TamblinTool::setUnpackLimits(const UnpackLimits& limits)
{
    unpackLimits() = limits;
}

const TamblinTool::UnpackLimits& TamblinTool::getUnpackLimits()
{
    return unpackLimits();
}

bool TamblinTool::unCompress(const char* archivePath, const std::string& password)
{
    if (!archivePath) {
        AdLog("unCompress() - invalid arguments");
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(archivePath);
    if (!fullPath.empty() && fullPath[0] != '/') fullPath = files->getPackageBaseDir() + fullPath;
    ZipReader zip;
    if (fullPath.empty() || !zip.open(fullPath)) {
        AdLog("can not open downloaded zip file %s", archivePath);
        return false;
    }
    AdLog("start uncompressing");
    const std::string dest = fullPath.substr(0, fullPath.find_last_of('/'));
    auto refuse = [&fullPath](const std::string& why) {
        log("TamblinTool: archive %s refused: %s", fullPath.c_str(), why.c_str());
        return false;
    };

    // Every name and size is checked before anything is written: one bad entry refuses the archive.
    const UnpackLimits& limits = unpackLimits();
    std::vector<ZipReader::EntryInfo> entries;
    uint64_t declaredTotal = 0;
    for (bool more = zip.goToFirstEntry(); more; more = zip.goToNextEntry()) {
        ZipReader::EntryInfo info;
        if (!zip.currentEntryInfo(info)) {
            AdLog("can not read file info");
            return refuse("an entry cannot be read");
        }
        std::string why;
        if (!ZipReader::isSafeEntryName(info.name, &why)) {
        } else if (info.isSymlink) {
            why = "symbolic link";
        } else if (passesThroughLink(dest, info.name)) {
            why = "written through a symbolic link";
        } else if (info.uncompressedSize > limits.maxEntryBytes) {
            why = "declares " + std::to_string(info.uncompressedSize) + " bytes, past the entry limit of " +
                  std::to_string(limits.maxEntryBytes);
        }
        if (!why.empty()) return refuse("entry \"" + info.name + "\": " + why);
        declaredTotal += info.uncompressedSize; // each term is below the entry limit: no wrap in practice
        if (declaredTotal > limits.maxTotalBytes)
            return refuse("its entries declare more than the limit of " + std::to_string(limits.maxTotalBytes) +
                          " bytes");
        entries.push_back(std::move(info));
    }
    struct stat archiveStat;
    const uint64_t archiveBytes =
        ::stat(fullPath.c_str(), &archiveStat) == 0 ? static_cast<uint64_t>(archiveStat.st_size) : 0;
    // declaredTotal > maxRatio * archiveBytes, without the product.
    if (limits.maxRatio == 0 ? declaredTotal > 0
                             : (declaredTotal + limits.maxRatio - 1) / limits.maxRatio > archiveBytes)
        return refuse(std::to_string(declaredTotal) + " bytes from " + std::to_string(archiveBytes) +
                      " passes the ratio limit of " + std::to_string(limits.maxRatio));

    // What this unpack wrote and the folders it made, removed again when an entry holds other than it declares.
    std::vector<std::string> written;
    std::vector<std::string> madeFolders;
    auto makeFolders = [&](const std::string& relative) {
        size_t end = 0;
        while (end < relative.size()) {
            end = relative.find('/', end);
            if (end == std::string::npos) end = relative.size();
            const std::string path = dest + "/" + relative.substr(0, end);
            struct stat st;
            if (lstat(path.c_str(), &st) != 0) madeFolders.push_back(path);
            ++end;
        }
        return files->createDirectory(dest + "/" + relative);
    };
    auto removeWritten = [&] {
        for (auto it = written.rbegin(); it != written.rend(); ++it)
            std::remove(it->c_str());
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
            ::rmdir(it->c_str());
        files->purgeCachedEntries();
    };

    std::vector<char> block(kUnpackBlockSize);
    if (!entries.empty() && !zip.goToFirstEntry()) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZipReader::EntryInfo& info = entries[i];
        const std::string out = dest + "/" + info.name;
        if (info.isDirectory) {
            std::string folder = info.name;
            while (!folder.empty() && folder.back() == '/')
                folder.pop_back();
            if (!makeFolders(folder)) {
                AdLog("can not create directory %s", out.c_str());
                return false;
            }
        } else {
            // An archive without folder entries still unpacks.
            std::string parent = parentOf(info.name);
            if (!parent.empty() && !makeFolders(parent)) {
                AdLog("can not create directory %s", (dest + "/" + parent).c_str());
                return false;
            }
            if (!zip.openCurrentEntry(password)) {
                AdLog("can not open file %s", info.name.c_str());
                return false;
            }
            int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
            std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
            if (!file) {
                if (fd >= 0) ::close(fd);
                AdLog("can not open destination file %s", out.c_str());
                return false;
            }
            written.push_back(out);
            uint64_t copied = 0;
            for (;;) {
                long n = zip.readCurrentEntry(block.data(), block.size());
                if (n < 0) {
                    AdLog("can not read zip file %s, error code is %ld", info.name.c_str(), n);
                    std::fclose(file);
                    return false;
                }
                if (n == 0) break;
                copied += static_cast<uint64_t>(n);
                if (copied > info.uncompressedSize) break;
                if (std::fwrite(block.data(), 1, static_cast<size_t>(n), file) != static_cast<size_t>(n)) {
                    AdLog("can not write destination file %s", out.c_str());
                    std::fclose(file);
                    return false;
                }
            }
            std::fclose(file);
            if (copied != info.uncompressedSize) {
                removeWritten();
                return refuse("entry \"" + info.name + "\" declares " + std::to_string(info.uncompressedSize) +
                              " bytes and holds " + (copied > info.uncompressedSize ? "more" : "fewer") +
                              "; what was written is removed");
            }
        }
        zip.closeCurrentEntry();
        if (i + 1 < entries.size() && !zip.goToNextEntry()) {
            AdLog("can not read next file");
            return false;
        }
    }
    AdLog("end uncompressing");
    zip.close();
    if (std::remove(fullPath.c_str()) != 0) AdLog("can not remove downloaded zip file %s", fullPath.c_str());
    files->purgeCachedEntries();
    return true;
}

bool TamblinTool::loadZIP(const std::string& archiveName, const std::string& password)
{
    FileUtils* files = FileUtils::getInstance();
    std::string target = files->getWritablePath() + archiveName;
    struct stat st;
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::string packaged = files->fullPathForFilename(archiveName);
        AdLog("strPath:%s", packaged.c_str());
        Data data = packaged.empty() ? Data() : files->getDataFromFile(packaged);
        AdLog("file:%s, len:%zd", target.c_str(), static_cast<ssize_t>(data.getSize()));
        // A missing package writes nothing: an empty file would stand in for it on every later call.
        if (data.isNull() || !files->writeDataToFile(data, target)) AdLog("file not found!");
    }
    return unCompress(target.c_str(), password);
}

void TamblinTool::swallowTouches(Node* node)
{
    if (!node) return;
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void TamblinTool::smartScaleHeightNoContentSize(Node* node)
{
    if (!node) return;
    float r = Director::getInstance()->getVisibleSize().height / kDesignAspect / 640.f;
    if (r < 1.f) node->setScale(node->getScale() + r - 1.f);
}

void TamblinTool::openTamblinWebUrl()
{
    const std::string& url = webUrl();
    if (url.empty()) {
        AdLog("openTamblinWebUrl: no address is set");
        return;
    }
    if (Application* app = Application::getInstance()) app->openURL(url);
}

void TamblinTool::setTamblinWebUrl(const std::string& url)
{
    webUrl() = url;
}

const std::string& TamblinTool::getTamblinWebUrl()
{
    return webUrl();
}

std::string TamblinTool::decrypt(const std::string& text)
{
    return PayloadScramble::unscramble(text);
}

std::string TamblinTool::encrypt(const std::string& text)
{
    return PayloadScramble::scramble(text, [this] { return randomString(1)[0]; });
}

std::string TamblinTool::decompress(const std::string& text)
{
    return PayloadScramble::uncompact(text);
}

std::string TamblinTool::compress(const std::string& text)
{
    return PayloadScramble::compact(text);
}
