#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "json11.hpp"

// The encrypted resource store. A manifest packaged at "bin/Data/mainData"
// maps logical resource paths to stored file names and lists the stored files
// that are enciphered; once the store exists, every search-path lookup and
// every whole-file read of the engine's file utilities goes through it. The
// key is the application's package name, asked of the Java side; without a
// manifest (or without a key) the store is inactive and files pass unchanged.
//
// One instance per process, built on the main thread before any resource is
// read and fixed afterwards, so worker-thread reads may consult it. The cache
// (off in the process's instance) is not locked.
class BigFile : public fenmo2d::Ref
{
  public:
    static constexpr const char* kManifestName = "bin/Data/mainData";
    static constexpr const char* kUtilsClass = "org/fenmo2dx/cpp/NativeUtils";
    // Manifest paths this long or shorter have no resource root.
    static constexpr size_t kShortManifestPath = 16;
    // The length of "assets/", the package-root search path stripped from lookups.
    static constexpr size_t kPackageRootLength = 7;

    // True once the instance exists; the file utilities consult the store only then.
    static bool inited;

    // The instance; the first call builds it (cache off) and installs the file hooks.
    static BigFile* getInstance();

    // Enciphers or deciphers the buffer in place with the package key.
    void rc4_crypt(unsigned char* buffer, long length);
    // The store's cipher with an explicit key (also used by the packaging tool);
    // an empty key leaves the buffer as it is.
    static void crypt(const std::string& key, unsigned char* buffer, long length);

    // Whether a file read from that full path must be deciphered.
    bool needDecode(std::string fullPath);
    // Rewrites a search-path candidate (directory, file name) into the stored
    // location of the resource when the manifest maps it.
    void targetFileNameFromDirAndFile(std::string& dir, std::string& file);

    // The cached bytes of a file (keyed by its base name), owned by the cache
    // and valid until the next save or clear; null on a miss or with the cache off.
    unsigned char* getDataFromCache(std::string path, long* size);
    // Keeps a copy of the bytes under the path's base name (nothing with the cache off).
    void saveDataToCache(std::string path, unsigned char* data, long size);
    void clearDataCache();

    bool isStoreActive() const { return _storeActive; }
    bool isManifestReady() const { return _manifestReady; }
    const std::string& getManifestPath() const { return _manifestPath; }
    const std::string& getResourceRoot() const { return _resourceRoot; }

    // Test only: builds a fresh instance with the given cache switch, as getInstance does.
    static BigFile* createForTesting(bool cacheEnabled);
    // Test only: frees the instance, clears inited and removes the file hooks.
    static void resetForTesting();

  private:
    explicit BigFile(bool cacheEnabled);

    // Construction step: the key from the Java side ("" when the method is missing).
    void setupPackName();
    // Construction step: reads, deciphers and parses the manifest.
    void setupConfFileRoot();
    static void installFileHooks();

    static BigFile* s_instance;

    bool _storeActive = false;
    std::string _manifestPath;
    std::string _resourceRoot;
    std::string _packageKey;
    bool _manifestReady = false;
    json11::Json _manifest;
    json11::Json _pathMap;
    json11::Json _decodeSet;
    bool _cacheEnabled = false;
    std::unordered_map<std::string, std::vector<unsigned char>> _cache;
};
