/*
 * Builds sprite sheets and single pictures from JSON descriptions. SheetMaker::make runs parse,
 * pack, rendering and plist in that order, because pack sets the page positions that the later
 * steps read. makePictures shares the palette, alias and Art handling but gives each entry its own
 * picture and writes it before reading the next, so a failure can leave earlier files in place.
 * Functions that can fail return false with a message in *error; inner reasons are often collected
 * in a local string first, so that the caller can put the path or entry number in front.
 */
#include "SheetMaker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "EdgeSet.h"
#include "Fields.h"
#include "Preview.h"

namespace fs = std::filesystem;

namespace {

// Gives the smallest power of two that is at least v: 300 becomes 512, and anything up to 1
// becomes 1. Growth stops at the first power above Picture::kMaxSide, which avoids overflow for a
// huge v and leaves a value that pack rejects.
int nextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v && p <= Picture::kMaxSide)
        p *= 2;
    return p;
}

// Prefix rules: {"prefix": "a_", "as": ["b_", ...]}: every name starting with the prefix gets the others too.
struct PrefixRule
{
    std::string prefix;
    std::vector<std::string> as;
};

bool readPrefixRules(const nlohmann::json& doc, std::vector<PrefixRule>* rules, std::string* error)
{
    auto it = doc.find("aliases");
    // The rules are optional, so a description without them succeeds with an empty list.
    if (it == doc.end()) return true;
    if (!it->is_array()) {
        *error = "\"aliases\" must be a list of {\"prefix\", \"as\"}";
        return false;
    }
    for (const auto& r : *it) {
        PrefixRule rule;
        // The order of the tests matters: r["as"] on a const object requires the key to exist, so
        // contains comes first. An empty prefix is refused because it would match every name.
        if (!r.is_object() || !fields::readString(r, "prefix", &rule.prefix, error) || !r.contains("as") ||
            !r["as"].is_array() || rule.prefix.empty()) {
            *error = "\"aliases\" must be a list of {\"prefix\": \"...\", \"as\": [\"...\"]}";
            return false;
        }
        for (const auto& a : r["as"]) {
            // The type is tested first because get<std::string>() throws for a value that is not a
            // string.
            if (!a.is_string() || a.get<std::string>().empty()) {
                *error = "\"aliases\": \"as\" must list prefixes";
                return false;
            }
            rule.as.push_back(a.get<std::string>());
        }
        rules->push_back(std::move(rule));
    }
    return true;
}

// The entry's own "aliases" plus those the prefix rules give its name.
bool aliasesOf(const nlohmann::json& entry, const std::string& name, const std::vector<PrefixRule>& rules,
               std::vector<std::string>* out, std::string* error)
{
    if (auto it = entry.find("aliases"); it != entry.end()) {
        if (!it->is_array()) {
            *error = "\"aliases\" must be a list of names";
            return false;
        }
        for (const auto& a : *it) {
            if (!a.is_string()) {
                *error = "\"aliases\" must be a list of names";
                return false;
            }
            out->push_back(a.get<std::string>());
        }
    }
    // Rules look only at the entry's own name, not at its listed aliases or at names made by other
    // rules, so they do not chain. With prefix "a_" and "as" ["b_"], "a_red.png" adds "b_red.png".
    // A name shorter than the prefix fails the comparison, which keeps substr in range. Duplicates
    // are not removed here; the callers report them as repeats.
    for (const PrefixRule& r : rules)
        if (name.compare(0, r.prefix.size(), r.prefix) == 0)
            for (const std::string& p : r.as)
                out->push_back(p + name.substr(r.prefix.size()));
    return true;
}

// A description's own palette and styles on top of the shared ones.
bool localLibrary(const nlohmann::json& doc, const StyleLibrary& shared, StyleLibrary* out,
                  std::string* error)
{
    *out = shared;
    // The local entries are read into a library of their own and then assigned by key, so they
    // replace shared ones of the same name. The shared library itself is not changed, and the next
    // description starts from it again.
    StyleLibrary own;
    if (!own.add(doc, error)) return false;
    for (auto& [k, v] : own.palette)
        out->palette[k] = v;
    for (auto& [k, v] : own.styles)
        out->styles[k] = v;
    return true;
}

} // namespace

bool Art::parse(const nlohmann::json& entry, const StyleLibrary& library, std::string* error)
{
    // The size has to be read first because parseLayers is given the width and height.
    if (!fields::readSize(entry, &width, &height, error)) return false;
    if (auto it = entry.find("layers"); it != entry.end()) {
        layered = true;
        if (entry.contains("shape") || entry.contains("color")) {
            *error = "give either \"layers\" or \"shape\" and \"color\"";
            return false;
        }
        if (!parseLayers(*it, library, width, height, &layers, error)) return false;
    } else if (!fields::readShape(entry, &shape, error) || !fields::readColour(entry, &colour, error)) {
        return false;
    }
    if (auto it = entry.find("normalMap"); it != entry.end()) {
        normalMap = true;
        // render makes a normal map only on the layered path, so a plain shape with this field is
        // rejected instead of having it ignored.
        if (!layered) {
            *error = "\"normalMap\" needs \"layers\"";
            return false;
        }
        // The numbers are read as doubles and stored in the members only after both have been
        // accepted. dd and ds hand the member defaults to readNumber.
        double depth = normalDepth, smooth = normalSmooth;
        const double dd = normalDepth, ds = normalSmooth;
        if (!it->is_object() || !fields::readNumber(*it, "depth", 0.0, 1000.0, &depth, error, &dd) ||
            !fields::readNumber(*it, "smooth", 0.0, 16.0, &smooth, error, &ds)) {
            // Only a value of the wrong type gets this message; for a bad number the one from
            // readNumber is kept.
            if (!it->is_object()) *error = "\"normalMap\" must be {\"depth\", \"smooth\"}";
            return false;
        }
        normalDepth = float(depth);
        // The conversion drops the fraction, so a smooth of 2.7 acts as 2.
        normalSmooth = int(smooth);
    }
    return true;
}

void Art::render(Picture& target, int x, int y) const
{
    if (!layered) {
        target.draw(x, y, width, height, shape, colour);
        return;
    }
    // Layers are drawn on a canvas of the art's own size and copied over last. The normal map
    // conversion therefore sees this art alone, not its neighbours on the page, and it must come
    // after all layers are drawn.
    Canvas canvas(width, height);
    canvas.draw(layers);
    if (normalMap) canvas.toNormalMap(normalDepth, normalSmooth);
    canvas.copyTo(target, x, y);
}

bool readTextFile(const std::string& path, std::string* text, std::string* error)
{
    // Binary mode keeps the bytes as they are, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::ostringstream out;
    // An empty file sets the fail bit of out, which is not checked, so the result is an empty text
    // and success.
    out << in.rdbuf();
    *text = out.str();
    return true;
}

bool writeFile(const std::string& path, const std::string& bytes, std::string* error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the single test afterwards covers a failed open,
    // write or flush. The old content is gone by then, and a failed write can leave a partial
    // file.
    out.close();
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool loadStyles(const std::string& dir, StyleLibrary* library, std::string* error)
{
    std::error_code ec;
    std::vector<fs::path> files;
    // A folder that does not exist adds no styles and is not an error. The extension must be
    // exactly ".json".
    if (fs::is_directory(dir, ec))
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes the files load in the same order
    // on every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string text, why;
        nlohmann::json doc;
        // This message already names the path, unlike the reasons in why, which get it as a prefix
        // below.
        if (!readTextFile(f.string(), &text, error)) return false;
        if (!fields::parseObject(text, &doc, &why) || !library->add(doc, &why)) {
            *error = f.string() + ": " + why;
            return false;
        }
    }
    return true;
}

bool SheetMaker::parse(const std::string& text, const StyleLibrary& shared, std::vector<Frame>* frames,
                       std::string* error)
{
    nlohmann::json doc;
    StyleLibrary library;
    std::vector<PrefixRule> rules;
    if (!fields::parseObject(text, &doc, error) || !localLibrary(doc, shared, &library, error) ||
        !readPrefixRules(doc, &rules, error))
        return false;
    auto list = doc.find("frames");
    // The list may not be empty, so pack has at least one frame to place.
    if (list == doc.end() || !list->is_array() || list->empty() || list->size() > kMaxFrames) {
        *error = "\"frames\" must be a list of 1 to " + std::to_string(kMaxFrames) + " frames";
        return false;
    }
    // One set covers the names and aliases of the whole sheet, because each becomes a key of the
    // same plist dictionary. An alias equal to any earlier name, even that of its own frame, is a
    // repeat.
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
        // The name must be read before aliasesOf, which applies the prefix rules to it.
        if (!fields::readString(entry, "name", &f.name, &why) || !f.art.parse(entry, library, &why) ||
            !aliasesOf(entry, f.name, rules, &f.aliases, &why)) {
            *error = where + why;
            return false;
        }
        f.width = f.art.width;
        f.height = f.art.height;
        std::vector<std::string> all{f.name};
        all.insert(all.end(), f.aliases.begin(), f.aliases.end());
        for (const std::string& name : all) {
            if (!fields::isSafeName(name)) {
                *error = where + "name \"" + name + "\" has characters other than letters, digits, _ - . /";
                return false;
            }
            if (!names.insert(name).second) {
                *error = where + "name \"" + name + "\" repeats";
                return false;
            }
        }
        // The limit is checked after each frame, so reading stops at the first frame that takes
        // the total past it. Aliases made by prefix rules count too.
        if (names.size() > size_t(kMaxNames)) {
            *error = "more than " + std::to_string(kMaxNames) + " frame names";
            return false;
        }
        frames->push_back(std::move(f));
    }
    return true;
}

// Fills rows from left to right. Three 60 x 60 frames have a padded area of 3 * 62 * 62 = 11532,
// whose root rounds up to 108, so the page is 128 wide. Two frames land at x = 2 and x = 64; the
// third would need 188, so it starts a new row at y = 64. The height needed is 64 + 60 + 2 = 126,
// which becomes 128.
bool SheetMaker::pack(std::vector<Frame>& frames, int* pageWidth, int* pageHeight, std::string* error)
{
    // Tallest first keeps the rows dense; the page starts square-ish and grows downwards.
    std::vector<Frame*> order;
    long long area = 0;
    int widest = 0;
    for (Frame& f : frames) {
        order.push_back(&f);
        // The cast comes before the product, so the multiplication is done in 64 bits.
        area += static_cast<long long>(f.width + kPadding) * (f.height + kPadding);
        // A frame alone in a row needs padding on both sides. Making the page at least this wide
        // ensures that each frame fits once a new row starts, unless the page is over the limit
        // and rejected anyway.
        widest = std::max(widest, f.width + 2 * kPadding);
    }
    // Only the pointers are sorted: the positions go into the caller's frames, whose own order
    // stays. The stable sort keeps frames of equal height in description order, so the same input
    // gives the same layout.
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
    // The last row has not been added to y yet, so its height and the bottom padding are added
    // here.
    const int height = nextPowerOfTwo(y + rowHeight + kPadding);
    // nextPowerOfTwo reports an oversized page by a value above the limit, so this test must come
    // before the sizes are handed out. The frames already have positions by then, which mean
    // nothing after a failure.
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
    // The entries point to strings and frames owned by the argument, so nothing is copied and each
    // alias leads to the same rectangle as its frame. parse has ruled out equal names, which makes
    // the sorted order unambiguous.
    std::vector<std::pair<const std::string*, const Frame*>> byName;
    for (const Frame& f : frames) {
        byName.emplace_back(&f.name, &f);
        for (const std::string& a : f.aliases)
            byName.emplace_back(&a, &f);
    }
    std::sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });

    std::ostringstream out;
    auto size = [](int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const auto& [name, f] : byName) {
        // Names are written without XML escaping, so they must have passed isSafeName, as parse
        // requires. A 60 x 60 frame at (2, 2) gets the value {{2,2},{60,60}}.
        out << "        <key>" << *name << "</key>\n        <dict>\n"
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

bool SheetMaker::make(const std::string& descPath, const StyleLibrary& shared, const std::string& outDir,
                      const std::string& previewDir, std::string* error)
{
    const std::string name = fs::path(descPath).stem().string();
    std::string text, why;
    std::vector<Frame> frames;
    int w = 0, h = 0;
    // The name comes from the description's file name and ends up in the output paths and inside
    // the plist, so it is checked before anything is read or written.
    if (!fields::isSafeName(name)) {
        *error = descPath + ": sheet name \"" + name + "\" is not a safe file name";
        return false;
    }
    if (!readTextFile(descPath, &text, error)) return false;
    if (!parse(text, shared, &frames, &why) || !pack(frames, &w, &h, &why)) {
        *error = descPath + ": " + why;
        return false;
    }
    Picture page(w, h);
    for (const Frame& f : frames)
        f.art.render(page, f.x, f.y);
    // The preview is written first; if that fails, neither the page nor the plist is written.
    if (!previewDir.empty()) {
        Preview preview;
        for (const Frame& f : frames)
            preview.add(f.name, page, f.x, f.y, f.width, f.height);
        if (!preview.write(name, previewDir + "/" + name + "_preview.png", error)) return false;
    }
    // The plist is written only after the page has succeeded, so a failed page does not get a new
    // plist.
    return page.writePng(outDir + "/" + name + ".png", error) &&
           writeFile(outDir + "/" + name + ".plist", plist(frames, w, h, name + ".png"), error);
}

bool makePictures(const std::string& descPath, const StyleLibrary& shared, const std::string& outDir,
                  const std::string& previewDir, const std::string& previewName,
                  std::set<std::string>* written, std::string* error)
{
    std::string text, why;
    nlohmann::json doc;
    StyleLibrary library;
    std::vector<PrefixRule> rules;
    if (!readTextFile(descPath, &text, error)) return false;
    if (!fields::parseObject(text, &doc, &why) || !localLibrary(doc, shared, &library, &why) ||
        !readPrefixRules(doc, &rules, &why)) {
        *error = descPath + ": " + why;
        return false;
    }
    auto list = doc.find("pictures");
    // Unlike the frames of a sheet, this list may be empty.
    if (list == doc.end() || !list->is_array()) {
        *error = descPath + ": \"pictures\" must be a list";
        return false;
    }
    Preview preview;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        const std::string where = descPath + ": picture " + std::to_string(i) + ": ";
        std::string file;
        std::vector<std::string> aliases;
        if (!entry.is_object()) {
            *error = where + "not an object";
            return false;
        }
        if (!fields::readString(entry, "file", &file, &why) ||
            !aliasesOf(entry, file, rules, &aliases, &why)) {
            *error = where + why;
            return false;
        }
        std::vector<std::string> files{file};
        files.insert(files.end(), aliases.begin(), aliases.end());
        for (const std::string& f : files) {
            // Frame names may contain a slash, but these are files placed directly in outDir, so a
            // slash is refused here.
            if (!fields::isSafeName(f) || f.find('/') != std::string::npos) {
                *error = where + "file \"" + f + "\" is not a plain file name";
                return false;
            }
            // The set belongs to the caller and lasts across descriptions. Names enter it before
            // the picture is drawn, so they stay there even if a later step fails.
            if (!written->insert(f).second) {
                *error = where + "file \"" + f + "\" repeats";
                return false;
            }
        }
        // An empty picture stands in until the size is known, which for a corner set is only after
        // parsing. If "cornerSet" is present, the entry is not read as Art at all.
        Picture picture(0, 0);
        if (auto corners = entry.find("cornerSet"); corners != entry.end()) {
            EdgeSet set;
            if (!set.parse(*corners, library, &why)) {
                *error = where + why;
                return false;
            }
            picture = Picture(set.width(), set.height());
            set.render(picture);
        } else {
            Art art;
            if (!art.parse(entry, library, &why)) {
                *error = where + why;
                return false;
            }
            picture = Picture(art.width, art.height);
            art.render(picture, 0, 0);
        }
        // Each alias becomes a full file with the same pixels, while the preview shows the picture
        // once, under its main name.
        for (const std::string& f : files)
            if (!picture.writePng(outDir + "/" + f, error)) return false;
        if (!previewDir.empty()) preview.add(file, picture, 0, 0, picture.width(), picture.height());
    }
    // Without a preview folder the work is done. Otherwise the preview comes last, after all
    // pictures have been written, and its failure fails the call.
    return previewDir.empty() ||
           preview.write(previewName, previewDir + "/" + previewName + "_preview.png", error);
}
