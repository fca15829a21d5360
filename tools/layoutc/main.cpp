// layoutc: compiles a legacy layout's readable source (`*.layout.json`) to a
// ".ccbi" file and back.
//
//   layoutc compile   in.layout.json out.ccbi
//   layoutc decompile in.ccbi        out.json
//
// The source form and the file are described in engine/builder/FORMAT.md. On
// an error one line "layoutc: <file>: <json path>: <message>" goes to stderr,
// the exit code is 1 and no output file is written.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LayoutSource.h"

namespace {

bool readFile(const char* path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Written beside the target and renamed, so a failed write leaves no output.
bool writeFile(const char* path, const void* data, size_t size)
{
    const std::string temporary = std::string(path) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

int fail(const char* file, const std::string& message)
{
    std::fprintf(stderr, "layoutc: %s: %s\n", file, message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "compile") != 0 && std::strcmp(argv[1], "decompile") != 0)) {
        std::fprintf(stderr, "usage: layoutc compile|decompile IN OUT\n");
        return 1;
    }
    std::string bytes;
    if (!readFile(argv[2], bytes)) return fail(argv[2], "cannot be read");

    if (std::strcmp(argv[1], "compile") == 0) {
        const nlohmann::ordered_json source = nlohmann::ordered_json::parse(bytes, nullptr, false);
        if (source.is_discarded()) return fail(argv[2], "$: not JSON");
        fenmobuilder::LayoutDocument document;
        std::string error;
        if (!layoutc::fromSource(source, document, error)) return fail(argv[2], error);
        const std::vector<unsigned char> file = fenmobuilder::LayoutFile::write(document);
        if (file.size() > fenmobuilder::LayoutFile::kMaxFileSize) return fail(argv[2], "$: the layout is too large");
        if (!writeFile(argv[3], file.data(), file.size())) return fail(argv[3], "cannot be written");
        return 0;
    }
    fenmobuilder::LayoutDocument document;
    std::string why;
    if (!fenmobuilder::LayoutFile::parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), document,
                                         why))
        return fail(argv[2], why);
    const std::string text = layoutc::toSource(document).dump(2) + "\n";
    if (!writeFile(argv[3], text.data(), text.size())) return fail(argv[3], "cannot be written");
    return 0;
}
