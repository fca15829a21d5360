// housead_zip: packs a house-ad package folder as the gateway serves it.
//
//   housead_zip OUT.zip FOLDER
//
// Every regular file of FOLDER (sorted by name, not recursing) becomes the
// entry "<folder name>/<file name>", so that unpacking the archive in a
// folder yields <that folder>/<folder name>/. Exit code 1 on any error.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <zip.h>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: housead_zip OUT.zip FOLDER\n");
        return 1;
    }
    const fs::path folder = fs::path(argv[2]).lexically_normal();
    const std::string name = folder.filename().empty() ? folder.parent_path().filename().string()
                                                       : folder.filename().string();
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    if (ec || files.empty()) {
        std::fprintf(stderr, "housead_zip: %s holds no files\n", argv[2]);
        return 1;
    }
    std::sort(files.begin(), files.end());
    int error = 0;
    zip_t* archive = zip_open(argv[1], ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        std::fprintf(stderr, "housead_zip: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const fs::path& file : files) {
        const std::string entry = name + "/" + file.filename().string();
        zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
        if (!source || zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (source) zip_source_free(source);
            std::fprintf(stderr, "housead_zip: cannot add %s: %s\n", file.c_str(), zip_strerror(archive));
            zip_discard(archive);
            return 1;
        }
    }
    if (zip_close(archive) != 0) {
        std::fprintf(stderr, "housead_zip: cannot write %s: %s\n", argv[1], zip_strerror(archive));
        zip_discard(archive);
        return 1;
    }
    return 0;
}
