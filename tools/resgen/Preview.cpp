/*
 * Collects copies of picture regions and lays them out as one labelled page. Adding stores each
 * region under its name; writing sorts the items, computes a place for each, sizes the page from
 * those places and only then draws. Layout and drawing are separate passes because the page size
 * is known only after the last item is placed. Labels and title use a small built-in bitmap font,
 * and pixels falling outside the page are dropped by the picture's own bounds checks.
 */
#include "Preview.h"

#include <algorithm>
#include <cctype>

namespace {

// A 5 by 7 pixel font: each glyph is seven rows of five columns, '#' set.
const char* glyph(char c)
{
    // Letters are folded to one case, so upper and lower case look alike. The cast matters because
    // std::tolower is undefined for negative char values other than EOF. Characters without a
    // glyph come out blank but still take up a cell.
    switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'a':
        return " ### #   ##   #######   ##   ##   #";
    case 'b':
        return "#### #   ##   ##### #   ##   ##### ";
    case 'c':
        return " ### #   ##    #    #    #   # ### ";
    case 'd':
        return "#### #   ##   ##   ##   ##   ##### ";
    case 'e':
        return "######    #    #### #    #    #####";
    case 'f':
        return "######    #    #### #    #    #    ";
    case 'g':
        return " ### #   ##    # ####   ##   # ####";
    case 'h':
        return "#   ##   ##   #######   ##   ##   #";
    case 'i':
        return " ###   #    #    #    #    #   ### ";
    case 'j':
        return "  ###   #    #    #    ##   # ###  ";
    case 'k':
        return "#   ##  # # #  ##   # #  #  # #   #";
    case 'l':
        return "#    #    #    #    #    #    #####";
    case 'm':
        return "#   ### ### # ##   ##   ##   ##   #";
    case 'n':
        return "#   ###  ## # ##  ###   ##   ##   #";
    case 'o':
        return " ### #   ##   ##   ##   ##   # ### ";
    case 'p':
        return "#### #   ##   ##### #    #    #    ";
    case 'q':
        return " ### #   ##   ##   ## # ##  #  ## #";
    case 'r':
        return "#### #   ##   ##### # #  #  # #   #";
    case 's':
        return " ####    #     ###     #    #####  ";
    case 't':
        return "#####  #    #    #    #    #    #  ";
    case 'u':
        return "#   ##   ##   ##   ##   ##   # ### ";
    case 'v':
        return "#   ##   ##   ##   ##   # # #   #  ";
    case 'w':
        return "#   ##   ##   ##   ## # ## # # # # ";
    case 'x':
        return "#   ##   # # #   #   # # #   ##   #";
    case 'y':
        return "#   ##   # # #   #    #    #    #  ";
    case 'z':
        return "#####    #   #   #   #   #    #####";
    case '0':
        return " ### #   ##  ### # ###  ##   # ### ";
    case '1':
        return "  #   ##    #    #    #    #   ### ";
    case '2':
        return " ### #   #    #   #   #   #   #####";
    case '3':
        return "#####   #   #   ###     ##   # ### ";
    case '4':
        return "   #   ##  # # #  # #####   #    # ";
    case '5':
        return "######    ####     #    ##   # ### ";
    case '6':
        return "  ##  #   #    #### #   ##   # ### ";
    case '7':
        return "#####    #   #   #   #    #    #   ";
    case '8':
        return " ### #   ##   # ### #   ##   # ### ";
    case '9':
        return " ### #   ##   # ####    #   #  ##  ";
    case '_':
        return "                              #####";
    case '.':
        return "                         ##   ##   ";
    case '-':
        return "                ###                ";
    case '/':
        return "    #    #   #   #   #    #    #   ";
    default:
        return "                                   ";
    }
}

void text(Picture& page, int x, int y, const std::string& s, const Picture::Colour& ink)
{
    for (size_t n = 0; n < s.size(); ++n) {
        const char* g = glyph(s[n]);
        const size_t len = std::char_traits<char>::length(g);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                const size_t k = size_t(row * 5 + col);
                // Row and column map to row * 5 + col, so row 3, column 2 is index 17. The length
                // test keeps a shorter string from being read past its end. Each character
                // advances 6 pixels, leaving one blank column between glyphs.
                if (k < len && g[k] == '#') page.set(x + int(n) * 6 + col, y + row, ink);
            }
    }
}

// Expects straight alpha in src and an opaque dst, hence the fixed result alpha of 255. Adding 127
// rounds to nearest: 200 at alpha 128 over 50 gives (25600 + 6350 + 127) / 255 = 125.
Picture::Colour blendOver(const Picture::Colour& src, const Picture::Colour& dst)
{
    const int a = src[3];
    Picture::Colour out;
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<uint8_t>((src[i] * a + dst[i] * (255 - a) + 127) / 255);
    out[3] = 255;
    return out;
}

} // namespace

void Preview::add(const std::string& name, const Picture& source, int x, int y, int w, int h)
{
    // Once the limit is reached, further items are ignored without an error.
    if (_items.size() >= size_t(kMaxItems)) return;
    Item item{name, Picture(w, h)};
    // Pixels are copied, so the source need not outlive this call. Parts of the region outside the
    // source become transparent.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            item.picture.set(i, j, source.pixel(x + i, y + j));
    _items.push_back(std::move(item));
}

bool Preview::write(const std::string& title, const std::string& path, std::string* error) const
{
    // Pointers are sorted instead of the items, which leaves _items unchanged in this const method
    // and avoids copying pictures.
    std::vector<const Item*> order;
    for (const Item& item : _items)
        order.push_back(&item);
    // Names compare by character value, so "item10" comes before "item2". The order of equal names
    // is unspecified.
    std::sort(order.begin(), order.end(), [](const Item* a, const Item* b) { return a->name < b->name; });

    // Rows filled left to right up to kRowWidth pixels; each item as wide as its picture or its
    // name (cut to 24 letters), each row as high as its tallest item plus the name line.
    constexpr int kRowWidth = 1600, kLabel = 24;
    struct Place
    {
        int x, y, w, h;
        std::string label;
    };
    // Runs parallel to the sorted order: places[n] belongs to order[n].
    std::vector<Place> places;
    // Starting at y = 20 keeps the first row clear of the title, whose glyphs cover rows 6 to 12.
    int x = 4, y = 20, rowHeight = 0, width = 0;
    for (const Item* it : order) {
        std::string label = it->name;
        if (label.size() > 4 && label.compare(label.size() - 4, 4, ".png") == 0)
            label.resize(label.size() - 4);
        // Keeps the end of a long name: of 30 characters the first 6 are dropped.
        if (label.size() > size_t(kLabel)) label = label.substr(label.size() - kLabel);
        const int w = std::max(it->picture.width(), int(label.size()) * 6) + 10;
        // The 22 extra pixels are 4 above the picture, 6 between picture and label, 7 for the
        // glyphs and 5 below. The drawing offsets further down must agree with this sum.
        const int h = it->picture.height() + 22;
        // At x = 1500 an item 110 wide would end at 1610, so it starts a new row. An item wider
        // than a whole row is still placed at x = 4, and the page widens to hold it.
        if (x + w > kRowWidth && x > 4) {
            x = 4;
            y += rowHeight;
            rowHeight = 0;
        }
        places.push_back({x, y, w, h, label});
        x += w;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h);
    }
    // With no items this gives a page of 200 by 24 that holds just the title. Anything beyond the
    // largest side is cropped.
    const int height = std::min(y + rowHeight + 4, Picture::kMaxSide);
    width = std::min(std::max(width + 4, 200), Picture::kMaxSide);
    Picture page(width, height);
    const Picture::Colour dark{58, 48, 78, 255}, light{82, 70, 104, 255}, ink{255, 244, 220, 255};
    // Paints every pixel opaque in squares of 8 pixels, which the blending below relies on.
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            page.set(px, py, ((px / 8 + py / 8) % 2) ? dark : light);
    text(page, 4, 6, title + " (" + std::to_string(order.size()) + ")", ink);
    for (size_t n = 0; n < order.size(); ++n) {
        const Item& it = *order[n];
        const Place& p = places[n];
        // Picture and label are centred separately in the item's width, since either may be the
        // wider one.
        const int ox = p.x + (p.w - it.picture.width()) / 2, oy = p.y + 4;
        for (int j = 0; j < it.picture.height(); ++j)
            for (int i = 0; i < it.picture.width(); ++i)
                page.set(ox + i, oy + j, blendOver(it.picture.pixel(i, j), page.pixel(ox + i, oy + j)));
        text(page, p.x + (p.w - int(p.label.size()) * 6) / 2, oy + it.picture.height() + 6, p.label, ink);
    }
    return page.writePng(path, error);
}
