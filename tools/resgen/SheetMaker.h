#pragma once

#include <string>
#include <vector>

#include "Picture.h"

// Sprite-frame sheets from a JSON description:
//   {"frames": [{"name": "x.png", "size": [w, h], "shape": "round", "color": [r, g, b, a]}, ...]}
// A sheet described in NAME.json becomes NAME.png (the page) and NAME.plist
// (format 2, frame rectangles in page pixels, nothing trimmed or rotated).
class SheetMaker
{
  public:
    // Transparent pixels around every frame, so filtering never bleeds between neighbours.
    static constexpr int kPadding = 2;
    static constexpr int kMaxFrames = 4096;

    struct Frame
    {
        std::string name;
        int width = 0, height = 0;
        Picture::Shape shape = Picture::Shape::Solid;
        Picture::Colour colour{};
        int x = 0, y = 0; // place on the page, set by pack
    };

    // Reads the description; false with *error on any bad field or repeated name.
    static bool parse(const std::string& text, std::vector<Frame>* frames, std::string* error);
    // Places the frames in rows on a power-of-two page no wider or higher than Picture::kMaxSide.
    static bool pack(std::vector<Frame>& frames, int* pageWidth, int* pageHeight, std::string* error);
    // The format-2 property list of the packed frames, entries in name order.
    static std::string plist(const std::vector<Frame>& frames, int pageWidth, int pageHeight,
                             const std::string& textureName);
    // Reads the description at descPath and writes NAME.png and NAME.plist into outDir.
    static bool make(const std::string& descPath, const std::string& outDir, std::string* error);
};

// Single pictures: {"pictures": [{"file": "x.png", "size": [w, h], "shape": ..., "color": [...]}]}.
bool makePictures(const std::string& descPath, const std::string& outDir, std::string* error);

// The whole file as text; false when it cannot be read.
bool readTextFile(const std::string& path, std::string* text, std::string* error);
// Writes the bytes to the path; false when it cannot be written.
bool writeFile(const std::string& path, const std::string& bytes, std::string* error);
