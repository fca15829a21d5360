#pragma once

// Helpers of the scene-format tests: the scenec tool run as a child process,
// file bytes, and the tests' output folder.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace scenefmt_test {

struct ToolRun
{
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

inline ToolRun runScenec(const std::string& arguments)
{
    ToolRun run;
    const std::string command = std::string("'") + PLUMORA_SCENEC + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder under the tests' output folder.
inline std::string outDir(const std::string& name)
{
    const std::string dir = std::string(PLUMORA_TEST_OUT) + "/scenefmt/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string sourcePath(const std::string& fixture)
{
    return std::string(PLUMORA_TEST_DATA) + "/scene/" + fixture + ".scene.json";
}

inline std::string compiledPath(const std::string& fixture)
{
    return std::string(PLUMORA_TEST_SCENES) + "/" + fixture + ".scenova";
}

} // namespace scenefmt_test
