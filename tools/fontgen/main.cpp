// fontgen: renders the game's bitmap fonts from their description.
//   fontgen DESCRIPTION.json OUT_DIR --font-dir DIR [--font-dir DIR ...]
// Each font of the description becomes NAME.fnt and NAME.png in OUT_DIR, its
// face found by file name in the font folders. Nothing is written unless every
// font renders; exit code 1 with the reason on the first error.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "FontMaker.h"
#include "platform/Screenshot.h"

namespace fs = std::filesystem;

namespace {

// zlib's best level: the pages are written once per build and shipped.
constexpr int kPngCompression = 9;

struct Output
{
    FontStyle style;
    std::string fnt;
    fenmo2d::RgbaImage page;
};

int fail(const std::string& message)
{
    std::fprintf(stderr, "fontgen: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc), positional, fontDirs;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--font-dir" && i + 1 < args.size()) {
            fontDirs.push_back(args[++i]);
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2 || fontDirs.empty()) {
        std::fprintf(stderr, "usage: fontgen DESCRIPTION.json OUT_DIR --font-dir DIR [--font-dir DIR ...]\n");
        return 1;
    }
    const std::string descPath = positional[0];
    const fs::path outDir = positional[1];

    std::ifstream in(descPath, std::ios::binary);
    if (!in) return fail("cannot read " + descPath);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<FontStyle> styles;
    std::string error;
    if (!parseFontStyles(text.str(), &styles, &error)) return fail(descPath + ": " + error);

    std::vector<Output> outputs;
    for (const FontStyle& style : styles) {
        std::string facePath;
        std::error_code ec;
        for (const std::string& dir : fontDirs) {
            if (fs::is_regular_file(fs::path(dir) / style.face, ec)) {
                facePath = (fs::path(dir) / style.face).string();
                break;
            }
        }
        if (facePath.empty()) return fail(style.file + ": no face " + style.face + " in the font folders");
        GlyphArt::Font font;
        if (!GlyphArt::render(style, facePath, &font, &error)) return fail(error);
        int width = 0, height = 0;
        if (!FontMaker::pack(font.glyphs, &width, &height, &error)) return fail(style.file + ": " + error);
        Output o{style, FontMaker::fntText(style, font, width, height), {}};
        o.page.width = width, o.page.height = height;
        o.page.pixels = FontMaker::page(font, width, height);
        outputs.push_back(std::move(o));
    }

    std::error_code ec;
    fs::create_directories(outDir, ec);
    for (const Output& o : outputs) {
        const fs::path fntPath = outDir / o.style.file;
        std::ofstream fnt(fntPath, std::ios::binary);
        if (!(fnt << o.fnt) || !fnt.flush()) return fail("cannot write " + fntPath.string());
        if (!fenmo2d::Screenshot::writePng((outDir / o.style.pageName()).string(), o.page, kPngCompression))
            return fail("cannot write " + (outDir / o.style.pageName()).string());
    }
    std::printf("fontgen: %zu fonts written to %s\n", outputs.size(), outDir.c_str());
    return 0;
}
