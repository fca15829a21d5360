#include "BigFile.h"

#include <string_view>
#include <utility>

#include "base/Data.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/JniHelper.h"

using fenmo2d::Data;
using fenmo2d::FileUtils;
using fenmo2d::JniHelper;
using fenmo2d::JniMethodInfo;
using fenmo2d::log;
using fenmo2d::logError;

bool BigFile::inited = false;
BigFile* BigFile::s_instance = nullptr;

namespace {

constexpr const char* kPackageRoot = "assets/";

// A stored name stays inside the package: relative, without "." or ".." components.
bool staysInPackage(const std::string& name)
{
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string_view part(name.data() + start, end - start);
        if (part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string baseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

BigFile* BigFile::getInstance()
{
    if (!s_instance) {
        s_instance = new BigFile(false);
        inited = true;
        installFileHooks();
    }
    return s_instance;
}

BigFile* BigFile::createForTesting(bool cacheEnabled)
{
    resetForTesting();
    s_instance = new BigFile(cacheEnabled);
    inited = true;
    installFileHooks();
    return s_instance;
}

void BigFile::resetForTesting()
{
    if (s_instance) {
        FileUtils* files = FileUtils::getInstance();
        files->setSearchPathRewrite(nullptr);
        files->setReadCache(nullptr);
        files->setReadFilter(nullptr);
    }
    inited = false;
    FENMO_SAFE_RELEASE_NULL(s_instance);
}

BigFile::BigFile(bool cacheEnabled) : _cacheEnabled(cacheEnabled)
{
    // The search paths are still the engine's defaults here.
    _manifestPath = FileUtils::getInstance()->fullPathForFilename(kManifestName);
    _storeActive = !_manifestPath.empty();
    if (_storeActive) {
        size_t at = _manifestPath.find(kManifestName);
        if (_manifestPath.size() > kShortManifestPath && at != std::string::npos) {
            _resourceRoot = _manifestPath.substr(0, at);
        }
    }
    setupPackName();
    if (_storeActive && _packageKey.empty()) {
        // The cipher needs at least one key byte.
        logError("BigFile: error: no package name to decipher %s with; the store stays inactive",
                 _manifestPath.c_str());
        _storeActive = false;
    }
    if (_storeActive) setupConfFileRoot();
}

void BigFile::setupPackName()
{
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, kUtilsClass, "getPackageName", "()Ljava/lang/String;")) return;
    jstring s = t.env->CallStaticObjectMethod(t.classID, t.methodID);
    _packageKey = JniHelper::jstring2string(s);
    t.env->DeleteLocalRef(s);
    t.env->DeleteLocalRef(t.classID);
}

void BigFile::setupConfFileRoot()
{
    // inited is still false: this read does not go through the store.
    Data data = FileUtils::getInstance()->getDataFromFile(_manifestPath);
    rc4_crypt(data.getBytes(), static_cast<long>(data.getSize()));
    std::string text(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
    std::string err;
    _manifest = json11::Json::parse(text, err);
    if (err.empty()) {
        _pathMap = _manifest["path"];
        _decodeSet = _manifest["decode"];
        for (const auto& [logical, entry] : _pathMap.object_items()) {
            if (entry.is_null()) continue; // not mapped
            const char* problem = nullptr;
            if (!entry.is_object())
                problem = "the entry is not an object";
            else if (!entry["fileName"].is_string())
                problem = "its fileName is not a string";
            else if (entry["fileName"].string_value().empty())
                problem = "its fileName is empty";
            if (problem) {
                logError("BigFile: error: %s is mapped to nothing: %s; it will not be found", logical.c_str(),
                         problem);
                continue;
            }
            const std::string& stored = entry["fileName"].string_value();
            if (!staysInPackage(stored)) {
                logError("BigFile: error: %s is mapped outside the package (%s); it will not be found",
                         logical.c_str(), stored.c_str());
            }
        }
        log("BigFile: resource store %s: %zu paths mapped, %zu stored files enciphered",
            _manifestPath.c_str(), _pathMap.object_items().size(), _decodeSet.object_items().size());
    } else {
        logError("BigFile: error: the manifest %s does not parse (wrong key?): %s", _manifestPath.c_str(),
                 err.c_str());
    }
    _manifestReady = true;
}

void BigFile::installFileHooks()
{
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPathRewrite([](const std::string& dir, const std::string& file) {
        std::string d = dir;
        std::string f = file;
        if (inited && s_instance) s_instance->targetFileNameFromDirAndFile(d, f);
        return d + f;
    });
    files->setReadCache([](const std::string& fullPath, Data& out) {
        if (!inited || !s_instance) return false;
        long size = 0;
        unsigned char* bytes = s_instance->getDataFromCache(fullPath, &size);
        if (!bytes) return false;
        out.copy(bytes, static_cast<size_t>(size));
        return true;
    });
    // Runs only after a complete read, so a partial buffer is never deciphered.
    files->setReadFilter([](const std::string& fullPath, Data& data) {
        if (!inited || !s_instance || !s_instance->needDecode(fullPath)) return;
        long size = static_cast<long>(data.getSize());
        s_instance->rc4_crypt(data.getBytes(), size);
        s_instance->saveDataToCache(fullPath, data.getBytes(), size);
    });
}

void BigFile::crypt(const std::string& key, unsigned char* buffer, long length)
{
    if (key.empty() || !buffer || length <= 0) return;
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    unsigned j = 0;
    const size_t keyLength = key.size();
    for (unsigned i = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % keyLength])) & 0xff;
        std::swap(s[i], s[j]);
    }
    // j runs on from the key schedule, and the first byte uses i = 0.
    for (long n = 0; n < length; ++n) {
        unsigned i = static_cast<unsigned>(n) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        buffer[n] ^= s[(s[i] + s[j]) & 0xff];
    }
}

void BigFile::rc4_crypt(unsigned char* buffer, long length)
{
    crypt(_packageKey, buffer, length);
}

bool BigFile::needDecode(std::string fullPath)
{
    if (!_storeActive || _resourceRoot.size() > fullPath.size()) return false;
    if (!_resourceRoot.empty() && fullPath.find(_resourceRoot) == std::string::npos) return false;
    return !_decodeSet[fullPath.substr(_resourceRoot.size())].is_null();
}

void BigFile::targetFileNameFromDirAndFile(std::string& dir, std::string& file)
{
    if (!_storeActive || !_manifestReady) return;
    std::string combined = dir + file;
    if (combined.size() < kPackageRootLength) return;
    const json11::Json& entry = _pathMap[combined.substr(kPackageRootLength)];
    if (entry.is_null()) return;
    std::string name = entry["fileName"].string_value();
    // A name that would leave the package maps to nothing, like a non-string one.
    if (!staysInPackage(name)) name.clear();
    std::string stored = kPackageRoot + name;
    size_t slash = stored.rfind('/');
    dir = stored.substr(0, slash + 1);
    file = stored.substr(slash + 1);
}

unsigned char* BigFile::getDataFromCache(std::string path, long* size)
{
    if (!_cacheEnabled) return nullptr;
    auto it = _cache.find(baseName(path));
    if (it == _cache.end()) return nullptr;
    if (size) *size = static_cast<long>(it->second.size());
    return it->second.data();
}

void BigFile::saveDataToCache(std::string path, unsigned char* data, long size)
{
    if (!_cacheEnabled || size < 0 || (!data && size > 0)) return;
    _cache[baseName(path)].assign(data, data + size);
}

void BigFile::clearDataCache()
{
    _cache.clear();
}
