// respack: packs a resource tree the way the resource store reads it.
//
//   respack <input_dir> <output_assets_dir> --key <package name>
//           [--map logical=stored ...] [--digest-names <pattern>[,<pattern>...] ...]
//           [--encode <pattern>[,<pattern>...] ...]
//
// Every file under input_dir is copied to output_assets_dir under its stored
// name: its logical path, unless --map renames it or it matches a
// --digest-names pattern (then "d/<16 hex digits of the path's FNV-1a>.bin",
// as a phone's package hides its names). Stored files matching an --encode
// pattern (shell globs over the stored path; '*' also crosses '/') are
// enciphered with the package name as the key. The manifest, listing the
// mappings under "path" and the enciphered stored files under "decode", is
// enciphered too and written to <output_assets_dir>/bin/Data/mainData.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BigFile.h"
#include "json11.hpp"

namespace fs = std::filesystem;

namespace {

// Largest input file copied (the engine reads no larger file).
constexpr uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

// Filled by parseArgs and only read by run. The two pattern lists look at different names: digest
// at the path in the input, encode at the name chosen for the output.
struct Job
{
    fs::path input;
    fs::path output;
    std::string key;
    std::map<std::string, std::string> map; // logical -> stored
    std::vector<std::string> digest;        // logical-path patterns stored under digest names
    std::vector<std::string> encode;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: respack <input_dir> <output_assets_dir> --key <package name>\n"
                 "               [--map logical=stored ...] [--digest-names <pattern>[,<pattern>...] ...]\n"
                 "               [--encode <pattern>[,<pattern>...] ...]\n");
}

// A relative path with '/' separators and no empty, "." or ".." components.
bool isCleanRelative(const std::string& p)
{
    // The empty test has to come first, because front() and back() need at least one character.
    if (p.empty() || p.front() == '/' || p.back() == '/') return false;
    size_t start = 0;
    // The last component ends at p.size(), which moves start past the end and stops the loop.
    // "a/../b" yields "a", then "..", and is refused.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// A comma-separated list of patterns, empty items skipped.
void splitPatterns(const std::string& list, std::vector<std::string>& out)
{
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        // Items are appended, so repeating an option adds to its list. "a,,b" gives "a" and "b",
        // and an empty list gives nothing.
        if (comma > start) out.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
}

// The stored name a digest hides a logical path under.
std::string digestName(const std::string& logical)
{
    uint64_t hash = 14695981039346656037ull;
    // The unsigned type matters: a signed char above 0x7f would be sign-extended and flip the
    // upper bits of the hash. The multiplication wraps modulo 2^64, as the hash intends.
    for (unsigned char c : logical) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[32];
    // Zero padding keeps the name at 22 characters for every hash, which fits the buffer with its
    // terminator.
    std::snprintf(text, sizeof text, "d/%016llx.bin", static_cast<unsigned long long>(hash));
    return text;
}

// A pattern has to match the whole path, so "*.png" takes "a/b.png" but "b.png" alone does not. An
// empty pattern list matches nothing.
bool matchesAny(const std::vector<std::string>& patterns, const std::string& path)
{
    for (const std::string& pattern : patterns)
        if (::fnmatch(pattern.c_str(), path.c_str(), 0) == 0) return true;
    return false;
}

// Options and the two directories may come in any order. A repeated --key replaces the earlier
// one, while --map and the pattern options accumulate. Problems are reported here, so the caller
// only needs the result.
bool parseArgs(int argc, char** argv, Job& job)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given as the last argument has no value, skips its own branch and ends up in
        // the "unknown or incomplete" one.
        bool hasValue = i + 1 < argc;
        if (a == "--key" && hasValue) {
            job.key = argv[++i];
        } else if (a == "--map" && hasValue) {
            std::string m = argv[++i];
            // The split is at the first '=', so a stored name may contain one but a logical name
            // cannot: "a=b=c" maps "a" to "b=c".
            size_t eq = m.find('=');
            if (eq == std::string::npos) {
                std::fprintf(stderr, "respack: --map '%s' is not logical=stored\n", m.c_str());
                return false;
            }
            std::string logical = m.substr(0, eq);
            std::string stored = m.substr(eq + 1);
            if (!isCleanRelative(logical) || !isCleanRelative(stored)) {
                std::fprintf(stderr, "respack: --map '%s' needs two relative file paths\n", m.c_str());
                return false;
            }
            // The emplace call leaves an existing entry alone, so a second mapping of the same
            // file is reported even if it names the same target.
            if (!job.map.emplace(logical, stored).second) {
                std::fprintf(stderr, "respack: %s is mapped twice\n", logical.c_str());
                return false;
            }
        } else if ((a == "--encode" || a == "--digest-names") && hasValue) {
            splitPatterns(argv[++i], a == "--encode" ? job.encode : job.digest);
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "respack: unknown or incomplete option %s\n", a.c_str());
            return false;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        usage();
        return false;
    }
    job.input = positional[0];
    job.output = positional[1];
    if (job.key.empty()) {
        std::fprintf(stderr, "respack: --key with the package name is required\n");
        return false;
    }
    return true;
}

// The size is checked before any content is loaded, which keeps an oversized file out of memory.
// Errors are printed here, and callers just stop.
bool readFile(const fs::path& path, std::string& out)
{
    std::error_code ec;
    uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        std::fprintf(stderr, "respack: cannot read %s: %s\n", path.c_str(),
                     ec ? ec.message().c_str() : "too large");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly, so this test catches a file that did not
    // open. A read that stops early shows up in the size comparison below.
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "respack: cannot read %s\n", path.c_str());
        return false;
    }
    if (out.size() != size) {
        std::fprintf(stderr, "respack: short read of %s\n", path.c_str());
        return false;
    }
    return true;
}

// A failure to create the parent directories is not tested separately, since the open then fails
// and is reported below.
bool writeFile(const fs::path& path, const std::string& bytes)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the stream must be tested after it: a full disk may only show
    // up at this point.
    out.close();
    if (!out) {
        std::fprintf(stderr, "respack: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Works in the string's own buffer, so the length stays the same and the plain bytes are gone
// afterwards.
void encipher(const std::string& key, std::string& bytes)
{
    BigFile::crypt(key, reinterpret_cast<unsigned char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// The input's regular files as sorted logical paths.
bool listInput(const fs::path& input, std::vector<std::string>& files)
{
    std::error_code ec;
    if (!fs::is_directory(input, ec)) {
        std::fprintf(stderr, "respack: %s is not a directory\n", input.c_str());
        return false;
    }
    fs::recursive_directory_iterator it(input, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Directories are walked but not listed, so an empty one leaves no trace in the output.
        // The generic form gives '/' separators, which the patterns and the manifest keys use.
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), input, ec).generic_string());
    }
    if (ec) {
        std::fprintf(stderr, "respack: cannot list %s: %s\n", input.c_str(), ec.message().c_str());
        return false;
    }
    // Directory order is unspecified; sorting makes the processing order and the first reported
    // error repeatable.
    std::sort(files.begin(), files.end());
    return true;
}

// Works in three stages: choose and check the names, copy the files, write the manifest. The
// manifest comes last because it lists what was actually enciphered, and a failed copy ends the
// run before it is written.
int run(const Job& job)
{
    std::error_code ec;
    // The weak form is used because the output directory may not exist yet.
    fs::path inputAbs = fs::weakly_canonical(job.input, ec);
    fs::path outputAbs = fs::weakly_canonical(job.output, ec);
    auto rel = outputAbs.lexically_relative(inputAbs);
    // A relative path that does not start with ".." means the output is the input itself (".") or
    // lies below it: /a and /a/b give "b" and are refused, /a and /c give "../c" and pass.
    // Otherwise a later run would pack the earlier output as input.
    if (!rel.empty() && *rel.begin() != "..") {
        std::fprintf(stderr, "respack: the output %s lies inside the input\n", job.output.c_str());
        return 1;
    }

    std::vector<std::string> files;
    if (!listInput(job.input, files)) return 1;
    std::set<std::string> logicalSet(files.begin(), files.end());
    for (const auto& [logical, stored] : job.map) {
        if (!logicalSet.count(logical)) {
            std::fprintf(stderr, "respack: mapped file %s is not in the input\n", logical.c_str());
            return 1;
        }
    }

    // Every stored name is checked before anything is written.
    const std::string manifestName = BigFile::kManifestName;
    // Runs parallel to files: storedOf[k] is the stored name of files[k], and the copy loop
    // depends on that.
    std::vector<std::string> storedOf;
    std::set<std::string> storedNames;
    // Starts from the explicit mappings, so one that maps a file to its own name still reaches the
    // manifest.
    std::map<std::string, std::string> storedMap = job.map;
    for (const std::string& logical : files) {
        auto mapped = job.map.find(logical);
        // An explicit --map wins over a digest pattern, which allows single files to be exempted
        // from a broad pattern.
        std::string stored = mapped != job.map.end()           ? mapped->second
                             : matchesAny(job.digest, logical) ? digestName(logical)
                                                               : logical;
        if (stored != logical) storedMap[logical] = stored;
        // An input file that sits at the manifest's path is refused unless a mapping or a digest
        // pattern stores it elsewhere.
        if (stored == manifestName) {
            std::fprintf(stderr, "respack: %s would overwrite the manifest\n", logical.c_str());
            return 1;
        }
        // This happens with --map a=b when the input also has an unmapped "b": without the check
        // the later copy would replace the earlier one.
        if (!storedNames.insert(stored).second) {
            std::fprintf(stderr, "respack: two files are stored as %s\n", stored.c_str());
            return 1;
        }
        storedOf.push_back(stored);
    }

    json11::Json::object pathMap;
    json11::Json::object decodeSet;
    std::set<std::string> usedPatterns;
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string& logical = files[k];
        const std::string& stored = storedOf[k];
        if (storedMap.count(logical)) pathMap[logical] = json11::Json::object{{"fileName", stored}};

        std::string bytes;
        if (!readFile(job.input / logical, bytes)) return 1;
        // The loop goes on after a match so that each matching pattern is recorded as used. The
        // decodeSet test keeps a file matched by two patterns from being enciphered twice. A file
        // renamed by digest is matched here by its "d/" name, not its original path.
        for (const std::string& pattern : job.encode) {
            if (::fnmatch(pattern.c_str(), stored.c_str(), 0) == 0) {
                usedPatterns.insert(pattern);
                if (!decodeSet.count(stored)) {
                    encipher(job.key, bytes);
                    decodeSet[stored] = true;
                }
            }
        }
        if (!writeFile(job.output / stored, bytes)) return 1;
    }
    // An unused pattern only draws a warning, and the run still succeeds.
    for (const std::string& pattern : job.encode) {
        if (!usedPatterns.count(pattern))
            std::fprintf(stderr, "respack: warning: %s matches no file\n", pattern.c_str());
    }

    // For a file "a" stored enciphered as "b", the text holds {"fileName": "b"} under "path" at
    // "a", and true under "decode" at "b".
    std::string manifest =
        json11::Json(json11::Json::object{{"path", pathMap}, {"decode", decodeSet}}).dump();
    encipher(job.key, manifest);
    if (!writeFile(job.output / manifestName, manifest)) return 1;
    std::printf("respack: %zu files, %zu mapped, %zu enciphered\n", files.size(), pathMap.size(),
                decodeSet.size());
    return 0;
}

} // namespace

// Exit code 2 means a bad command line, 1 a failed run, 0 success.
int main(int argc, char** argv)
{
    Job job;
    if (!parseArgs(argc, argv, job)) return 2;
    return run(job);
}
