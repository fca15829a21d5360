// resgen: writes the generated part of the game's package.
//   resgen SOURCE_DIR ASSETS_DIR [--preview PREVIEW_DIR]
// SOURCE_DIR/styles/*.json -> palette and styles shared by every description,
// SOURCE_DIR/pictures.json and SOURCE_DIR/pictures/*.json -> single pictures, SOURCE_DIR/sheets/NAME.json ->
// NAME.png and NAME.plist, SOURCE_DIR/sounds.json -> sound effects. A part
// whose description is absent is skipped. With --preview, a contact sheet of
// every sheet and of the single pictures is written into PREVIEW_DIR too.
// Exit code 1 on the first error.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "SheetMaker.h"
#include "ToneMaker.h"

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    const bool withPreview = argc == 5 && std::strcmp(argv[3], "--preview") == 0;
    if (argc != 3 && !withPreview) {
        std::fprintf(stderr, "usage: resgen SOURCE_DIR ASSETS_DIR [--preview PREVIEW_DIR]\n");
        return 1;
    }
    const fs::path src = argv[1];
    const std::string out = argv[2];
    const std::string preview = withPreview ? argv[4] : "";
    std::error_code ec;
    if (!fs::is_directory(src, ec)) {
        std::fprintf(stderr, "resgen: %s is not a directory\n", src.c_str());
        return 1;
    }
    for (const std::string& dir : {out, preview}) {
        if (dir.empty()) continue;
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir, ec)) {
            std::fprintf(stderr, "resgen: cannot create %s\n", dir.c_str());
            return 1;
        }
    }

    std::string error;
    StyleLibrary styles;
    if (!loadStyles((src / "styles").string(), &styles, &error)) {
        std::fprintf(stderr, "resgen: %s\n", error.c_str());
        return 1;
    }
    // The single pictures: pictures.json, then every pictures/NAME.json in name order (preview NAME).
    std::vector<std::pair<fs::path, std::string>> pictureFiles;
    if (fs::exists(src / "pictures.json", ec)) pictureFiles.emplace_back(src / "pictures.json", "pictures");
    std::vector<fs::path> morePictures;
    if (fs::is_directory(src / "pictures", ec)) {
        for (const auto& entry : fs::directory_iterator(src / "pictures", ec))
            if (entry.path().extension() == ".json") morePictures.push_back(entry.path());
    }
    std::sort(morePictures.begin(), morePictures.end());
    for (const fs::path& p : morePictures)
        pictureFiles.emplace_back(p, p.stem().string());
    std::set<std::string> pictures;
    for (const auto& [path, previewName] : pictureFiles) {
        if (!makePictures(path.string(), styles, out, preview, previewName, &pictures, &error)) {
            std::fprintf(stderr, "resgen: %s\n", error.c_str());
            return 1;
        }
    }
    std::vector<fs::path> sheets;
    if (fs::is_directory(src / "sheets", ec)) {
        for (const auto& entry : fs::directory_iterator(src / "sheets", ec))
            if (entry.path().extension() == ".json") sheets.push_back(entry.path());
    }
    std::sort(sheets.begin(), sheets.end());
    for (const fs::path& sheet : sheets) {
        if (!SheetMaker::make(sheet.string(), styles, out, preview, &error)) {
            std::fprintf(stderr, "resgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (fs::exists(src / "sounds.json", ec) &&
        !ToneMaker::make((src / "sounds.json").string(), out, &error)) {
        std::fprintf(stderr, "resgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("resgen: %zu sheets written to %s\n", sheets.size(), out.c_str());
    return 0;
}
