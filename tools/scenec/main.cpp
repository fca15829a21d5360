// scenec: scene source (JSON) <-> ".scenova" scene file.
//   scenec compile <in.scene.json> <out.scenova>
//   scenec decompile <in.scenova> <out.json>
// Any error prints one message to stderr, writes no output and exits with 1.

#include "SceneCompiler.h"
#include "SceneDecompiler.h"

#include <google/protobuf/stubs/common.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Returns the exit status, so callers can report an error and leave in one statement.
int fail(const std::string& file, const std::string& message)
{
    std::fprintf(stderr, "scenec: %s: %s\n", file.c_str(), message.c_str());
    return 1;
}

bool readFile(const std::string& path, std::string& bytes)
{
    // Binary mode keeps the platform from translating line endings, which would corrupt a
    // serialised scene.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows up in the check below. A failed open
    // is caught there too, because the stream stays in its failed state.
    out.close();
    return !out.fail();
}

// The output is opened only after parsing, compiling and serialising have succeeded, since opening
// truncates it. An earlier error leaves an existing file untouched.
int compile(const std::string& in, const std::string& out)
{
    std::string text;
    if (!readFile(in, text)) return fail(in, "cannot read the file");
    nlohmann::json source;
    // nlohmann reports the line and column of a syntax error only through its exception.
    try {
        source = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return fail(in, std::string("invalid JSON: ") + e.what());
    }
    ScenovaInfo::OrvFile file;
    scenec::SceneCompiler compiler;
    if (!compiler.compile(source, file)) return fail(in, compiler.error());
    std::string bytes;
    if (!file.SerializeToString(&bytes)) return fail(in, "cannot serialise the scene");
    if (!writeFile(out, bytes)) return fail(out, "cannot write the file");
    return 0;
}

int decompile(const std::string& in, const std::string& out)
{
    std::string bytes;
    if (!readFile(in, bytes)) return fail(in, "cannot read the file");
    ScenovaInfo::OrvFile file;
    if (!file.ParseFromString(bytes)) return fail(in, "not a scene file (the bytes do not parse as OrvFile)");
    nlohmann::ordered_json source;
    scenec::SceneDecompiler decompiler;
    if (!decompiler.decompile(file, source)) return fail(in, decompiler.error());
    // Indents by two spaces and keeps non-ASCII text as it is. The replace handler substitutes
    // invalid UTF-8 bytes, where the default handler would throw.
    std::string text = source.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (!writeFile(out, text)) return fail(out, "cannot write the file");
    return 0;
}

int run(int argc, char** argv)
{
    // Any other argument count gives an empty command, which matches neither branch and falls
    // through to the usage text.
    const std::string command = argc == 4 ? argv[1] : "";
    if (command == "compile") return compile(argv[2], argv[3]);
    if (command == "decompile") return decompile(argv[2], argv[3]);
    std::fprintf(stderr, "usage: scenec compile <in.scene.json> <out.scenova>\n"
                         "       scenec decompile <in.scenova> <out.json>\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    int status = run(argc, argv);
    // Must come after run has returned, when its protobuf messages are destroyed; the library
    // cannot be used after this call.
    google::protobuf::ShutdownProtobufLibrary();
    return status;
}
