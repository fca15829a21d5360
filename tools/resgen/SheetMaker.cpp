#include "SheetMaker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Fields.h"

namespace {

int nextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v && p <= Picture::kMaxSide)
        p *= 2;
    return p;
}

bool readFrameLike(const nlohmann::json& entry, int* w, int* h, Picture::Shape* shape,
                   Picture::Colour* colour, std::string* error)
{
    return fields::readSize(entry, w, h, error) && fields::readShape(entry, shape, error) &&
           fields::readColour(entry, colour, error);
}

} // namespace

bool readTextFile(const std::string& path, std::string* text, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::ostringstream out;
    out << in.rdbuf();
    *text = out.str();
    return true;
}

bool writeFile(const std::string& path, const std::string& bytes, std::string* error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool SheetMaker::parse(const std::string& text, std::vector<Frame>* frames, std::string* error)
{
    nlohmann::json doc;
    if (!fields::parseObject(text, &doc, error)) return false;
    auto list = doc.find("frames");
    if (list == doc.end() || !list->is_array() || list->empty() || list->size() > kMaxFrames) {
        *error = "\"frames\" must be a list of 1 to " + std::to_string(kMaxFrames) + " frames";
        return false;
    }
    std::set<std::string> names;
    frames->clear();
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        const std::string where = "frame " + std::to_string(i) + ": ";
        Frame f;
        std::string why;
        if (!entry.is_object()) {
            *error = where + "not an object";
            return false;
        }
        if (!fields::readString(entry, "name", &f.name, &why) ||
            !readFrameLike(entry, &f.width, &f.height, &f.shape, &f.colour, &why)) {
            *error = where + why;
            return false;
        }
        if (!fields::isSafeName(f.name)) {
            *error = where + "name \"" + f.name + "\" has characters other than letters, digits, _ - . /";
            return false;
        }
        if (!names.insert(f.name).second) {
            *error = where + "name \"" + f.name + "\" repeats";
            return false;
        }
        frames->push_back(std::move(f));
    }
    return true;
}

bool SheetMaker::pack(std::vector<Frame>& frames, int* pageWidth, int* pageHeight, std::string* error)
{
    // Tallest first keeps the rows dense; the page starts square-ish and grows downwards.
    std::vector<Frame*> order;
    long long area = 0;
    int widest = 0;
    for (Frame& f : frames) {
        order.push_back(&f);
        area += static_cast<long long>(f.width + kPadding) * (f.height + kPadding);
        widest = std::max(widest, f.width + 2 * kPadding);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Frame* a, const Frame* b) { return a->height > b->height; });
    const int width = nextPowerOfTwo(std::max(widest, static_cast<int>(std::ceil(std::sqrt(double(area))))));
    int x = kPadding, y = kPadding, rowHeight = 0;
    for (Frame* f : order) {
        if (x + f->width + kPadding > width) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        f->x = x;
        f->y = y;
        x += f->width + kPadding;
        rowHeight = std::max(rowHeight, f->height);
    }
    const int height = nextPowerOfTwo(y + rowHeight + kPadding);
    if (width > Picture::kMaxSide || height > Picture::kMaxSide) {
        *error = "the frames do not fit on a " + std::to_string(Picture::kMaxSide) + " pixel page";
        return false;
    }
    *pageWidth = width;
    *pageHeight = height;
    return true;
}

std::string SheetMaker::plist(const std::vector<Frame>& frames, int pageWidth, int pageHeight,
                              const std::string& textureName)
{
    std::vector<const Frame*> byName;
    for (const Frame& f : frames)
        byName.push_back(&f);
    std::sort(byName.begin(), byName.end(), [](const Frame* a, const Frame* b) { return a->name < b->name; });

    std::ostringstream out;
    auto size = [](int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const Frame* f : byName) {
        out << "        <key>" << f->name << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{" << size(f->x, f->y) << ","
            << size(f->width, f->height) << "}</string>\n"
            << "            <key>offset</key>\n            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceColorRect</key>\n            <string>{{0,0},"
            << size(f->width, f->height) << "}</string>\n"
            << "            <key>sourceSize</key>\n            <string>" << size(f->width, f->height)
            << "</string>\n        </dict>\n";
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>size</key>\n        <string>" << size(pageWidth, pageHeight) << "</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << textureName << "</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    return out.str();
}

bool SheetMaker::make(const std::string& descPath, const std::string& outDir, std::string* error)
{
    const std::string name = std::filesystem::path(descPath).stem().string();
    std::string text, why;
    std::vector<Frame> frames;
    int w = 0, h = 0;
    if (!fields::isSafeName(name)) {
        *error = descPath + ": sheet name \"" + name + "\" is not a safe file name";
        return false;
    }
    if (!readTextFile(descPath, &text, error)) return false;
    if (!parse(text, &frames, &why) || !pack(frames, &w, &h, &why)) {
        *error = descPath + ": " + why;
        return false;
    }
    Picture page(w, h);
    for (const Frame& f : frames)
        page.draw(f.x, f.y, f.width, f.height, f.shape, f.colour);
    return page.writePng(outDir + "/" + name + ".png", error) &&
           writeFile(outDir + "/" + name + ".plist", plist(frames, w, h, name + ".png"), error);
}

bool makePictures(const std::string& descPath, const std::string& outDir, std::string* error)
{
    std::string text, why;
    nlohmann::json doc;
    if (!readTextFile(descPath, &text, error)) return false;
    if (!fields::parseObject(text, &doc, &why)) {
        *error = descPath + ": " + why;
        return false;
    }
    auto list = doc.find("pictures");
    if (list == doc.end() || !list->is_array()) {
        *error = descPath + ": \"pictures\" must be a list";
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        const std::string where = descPath + ": picture " + std::to_string(i) + ": ";
        std::string file;
        int w = 0, h = 0;
        Picture::Shape shape{};
        Picture::Colour colour{};
        if (!entry.is_object()) {
            *error = where + "not an object";
            return false;
        }
        if (!fields::readString(entry, "file", &file, &why) ||
            !readFrameLike(entry, &w, &h, &shape, &colour, &why)) {
            *error = where + why;
            return false;
        }
        if (!fields::isSafeName(file) || file.find('/') != std::string::npos) {
            *error = where + "file \"" + file + "\" is not a plain file name";
            return false;
        }
        Picture picture(w, h);
        picture.draw(0, 0, w, h, shape, colour);
        if (!picture.writePng(outDir + "/" + file, error)) return false;
    }
    return true;
}
