#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Layer.h"
#include "Picture.h"

// What one frame or picture shows: either one plain shape in one colour (the
// placeholder form: "shape", "color") or a list of layers ("layers", Layer.h),
// optionally turned into a normal map ("normalMap": {"depth", "smooth"}).
struct Art
{
    int width = 0, height = 0;
    bool layered = false;
    Picture::Shape shape = Picture::Shape::Solid;
    Picture::Colour colour{};
    std::vector<Layer> layers;
    bool normalMap = false;
    float normalDepth = 4.f;
    int normalSmooth = 2;

    // Reads "size" and the art fields of a frame or picture entry.
    bool parse(const nlohmann::json& entry, const StyleLibrary& library, std::string* error);
    // Draws the art into the picture with its top-left corner at (x, y).
    void render(Picture& target, int x, int y) const;
};

// Sprite-frame sheets from a JSON description:
//   {"frames": [{"name": "x.png", "size": [w, h], "layers": [...]}, ...],
//    "aliases": [{"prefix": "a_", "as": ["b_", ...]}]}
// A sheet described in NAME.json becomes NAME.png (the page) and NAME.plist
// (format 2, frame rectangles in page pixels, nothing trimmed or rotated).
// A frame's "aliases" and the sheet's prefix rules add more names for the
// same pixels. The description may add its own "palette" and "styles".
class SheetMaker
{
  public:
    // Transparent pixels around every frame, so filtering never bleeds between neighbours.
    static constexpr int kPadding = 2;
    static constexpr int kMaxFrames = 4096;
    static constexpr int kMaxNames = 16384; // frame names with aliases, per sheet

    struct Frame
    {
        std::string name;
        std::vector<std::string> aliases;
        int width = 0, height = 0;
        Art art;
        int x = 0, y = 0; // place on the page, set by pack
    };

    // Reads the description; false with *error on any bad field or repeated name.
    static bool parse(const std::string& text, const StyleLibrary& shared, std::vector<Frame>* frames,
                      std::string* error);
    // Places the frames in rows on a power-of-two page no wider or higher than Picture::kMaxSide.
    static bool pack(std::vector<Frame>& frames, int* pageWidth, int* pageHeight, std::string* error);
    // The format-2 property list of the packed frames, entries (aliases included) in name order.
    static std::string plist(const std::vector<Frame>& frames, int pageWidth, int pageHeight,
                             const std::string& textureName);
    // Reads the description at descPath and writes NAME.png and NAME.plist into outDir;
    // with a preview folder also NAME_preview.png there, every frame labelled.
    static bool make(const std::string& descPath, const StyleLibrary& shared, const std::string& outDir,
                     const std::string& previewDir, std::string* error);
};

// Single pictures: {"pictures": [{"file": "x.png", "size": [w, h], "layers": [...]}, ...]}; an entry may
// give "aliases" (more file names with the same content) and the list prefix rules as sheets do. An entry
// with "cornerSet" instead of art is a board-frame picture (EdgeSet.h). With a preview folder also
// <previewName>_preview.png there. `written` collects the files written so far: a file that another
// description already wrote is an error too.
bool makePictures(const std::string& descPath, const StyleLibrary& shared, const std::string& outDir,
                  const std::string& previewDir, const std::string& previewName,
                  std::set<std::string>* written, std::string* error);

// The "palette" and "styles" of every *.json in the folder, in name order.
bool loadStyles(const std::string& dir, StyleLibrary* library, std::string* error);

// The whole file as text; false when it cannot be read.
bool readTextFile(const std::string& path, std::string* text, std::string* error);
// Writes the bytes to the path; false when it cannot be written.
bool writeFile(const std::string& path, const std::string& bytes, std::string* error);
