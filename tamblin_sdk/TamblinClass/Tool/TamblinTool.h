#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fenmo2d {
class Node;
}

// The SDK's utility singleton: its two debug logs, a minimal-standard random
// generator and rand()-based helpers, named stopwatches, the time since the
// first launch and the first-launch A/B draws, file-name helpers, directory
// listing, the unpacking of house-ad archives, two node helpers, the
// publisher's web page, and the keyless payload scramble and compact form.
// Main thread only.
class TamblinTool
{
  public:
    // The state of randomIntEx always lies in 1 to kRandomModulus - 1.
    static constexpr uint64_t kRandomModulus = 2147483647;
    static constexpr uint64_t kRandomMultiplier = 48271;
    // Bytes copied per read when unpacking an archive.
    static constexpr size_t kUnpackBlockSize = 1024;

    static TamblinTool* getInstance();

    static void SetLogMode(bool on);
    static bool IsLogMode();
    // Debug log lines, written only in log mode. The format is the caller's own
    // literal; the tool adds its prefix around the formatted text.
    static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void AdLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Sets the generator state from any 64-bit value: |x| truncated to 32 bits,
    // reduced modulo kRandomModulus, 0 becoming 1.
    static void seedRandomState(int64_t x);
    static uint64_t getRandomState();

    std::string getCurrentLanguageCode();
    // min + rand() % (max - min + 1); min when max < min.
    int randomInt(int min, int max);
    // The minimal-standard draw: state = state * 48271 mod (2^31 - 1), then
    // min + state % (max - min + 1); min (the state still advances) when max < min.
    int randomIntEx(int min, int max);
    float randomFloat(float a, float b);
    // n characters of a-z0-9 drawn with randomIntEx.
    std::string randomString(int n);

    bool isPath(const std::string& text);
    std::string getFileNameForPath(const std::string& path);
    std::string getFileNameNoSuffix(const std::string& path);
    std::string getSuffix(const std::string& name);
    // Names of the regular files in a directory, in the order it yields them;
    // empty (and "cannot open" on stderr) when it cannot be read. The working
    // directory is left as it is.
    std::vector<std::string> getFilePathVector(const std::string& directory);

    int64_t getCurTimeSec();
    int getIntervalSecForFirstLaunch();
    int getIntervalMinForFirstLaunch();
    // The install day is day 1.
    int getIntervalDayForFirstLaunch();
    // Whole UTC days since the first launch: the install day is day 0.
    int getIntervalDayForFirstLaunchUTC();
    // A number drawn on the first launch and kept under the key from then on.
    int getABTestForFirstLaunchRandom(const std::string& key, int min, int max);
    int getABCTestForFirstLaunchRandom(const std::string& key, const int* values, int count);

    // Stopwatches: 0 means not started. Seconds run on the wall clock,
    // milliseconds on the monotonic clock.
    void resetStartTime(const std::string& name);
    void setStartTime(const std::string& name);
    int64_t getIntervalTimeForStart(const std::string& name);
    void setStartTimeMsec(const std::string& name);
    int64_t getIntervalTimeMsecForStart(const std::string& name);

    // What one unpack may write. The sizes the entries declare are checked
    // against them before anything is written.
    struct UnpackLimits
    {
        uint64_t maxEntryBytes = 32ull * 1024 * 1024;
        uint64_t maxTotalBytes = 64ull * 1024 * 1024;
        // All entries together over the archive's size on disk.
        uint64_t maxRatio = 100;
    };
    static void setUnpackLimits(const UnpackLimits& limits);
    static const UnpackLimits& getUnpackLimits();

    // Unpacks a zip archive into its own folder and deletes it. An archive with
    // an entry that could be written outside that folder, or whose declared
    // sizes pass the unpack limits, is refused whole before anything is
    // written; an entry that holds more or less than it declares stops the
    // unpack, and what it wrote is removed.
    bool unCompress(const char* archivePath, const std::string& password);
    // Copies a packaged archive to the writable folder unless it is there, then unCompress.
    bool loadZIP(const std::string& archiveName, const std::string& password);

    // Touches on the node's area stop there while it is in the scene.
    void swallowTouches(fenmo2d::Node* node);
    // Shrinks a node on screens shorter than 1136/640.
    void smartScaleHeightNoContentSize(fenmo2d::Node* node);
    void openTamblinWebUrl();
    // The publisher's web page; a setting (empty: the page is not opened).
    static void setTamblinWebUrl(const std::string& url);
    static const std::string& getTamblinWebUrl();

    // The keyless payload scramble: gzip, base64, pairs swapped, URL-safe, a
    // random filler character before every tenth character. "" on failure.
    virtual std::string decrypt(const std::string& text);
    virtual std::string encrypt(const std::string& text);
    // The compact form: URL-safe base64 of a zlib stream. "" on failure.
    virtual std::string decompress(const std::string& text);
    virtual std::string compress(const std::string& text);

  private:
    TamblinTool() = default;

    // Reads a stopwatch, adding it as not started when unknown.
    int64_t startOf(const std::string& name);

    std::map<std::string, int64_t> _startTimes;
};
