// Writes the bitmap-font fixture of the label tests: printable ASCII of
// DejaVu Sans Mono rendered with SDL2_ttf into one page picture, and the
// text .fnt that describes it (plus one kerning pair, A-V, for the tests).
//
//   g++ -std=c++20 tools/make_label_font.cpp $(pkg-config --cflags --libs SDL2_ttf SDL2_image) -o
//   make_label_font
//   ./make_label_font /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf tests/data/labels mono16
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Renders each character once, trims it to its inked pixels and packs the pieces left to right in
// rows, then writes the picture followed by its text description. The glyph list links the stages:
// the first loop fills in sizes, offsets and page positions, the second copies the pixels and
// frees the surfaces, and the last prints only the numbers. The page height is known only after
// packing, so no pixel can be copied before every glyph has its place.
constexpr int kFontSize = 16;
constexpr int kPageWidth = 128;
constexpr int kPadding = 1;
constexpr int kFirst = 32, kLast = 126;

// One character's entry. It owns its surface from the crop until the copy onto the page; a blank
// keeps zero sizes but still has an advance.
struct Glyph
{
    int id = 0;
    SDL_Surface* surface = nullptr; // cropped, may be null for blank glyphs
    int x = 0, y = 0, w = 0, h = 0;
    int xOffset = 0, yOffset = 0, advance = 0;
};

// Crops to the pixels with any alpha; the offsets say where the crop starts.
SDL_Surface* crop(SDL_Surface* s, int& ox, int& oy, int& w, int& h)
{
    // RGBA32 puts the bytes in memory as R, G, B, A on any byte order, which is why the scan finds
    // alpha at x * 4 + 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // The bounds start inside out, so a maxX still at -1 after the scan means no visible pixel.
    // Ink in columns 2 to 7 gives ox = 2 and w = 7 - 2 + 1 = 6.
    int minX = rgba->w, minY = rgba->h, maxX = -1, maxY = -1;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3]) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    SDL_UnlockSurface(rgba);
    if (maxX < 0) {
        SDL_FreeSurface(rgba);
        ox = oy = w = h = 0;
        return nullptr;
    }
    ox = minX;
    oy = minY;
    w = maxX - minX + 1;
    h = maxY - minY + 1;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect src{minX, minY, w, h};
    // Copies alpha as it is. Blending onto the empty surface would multiply the colour by alpha,
    // turning a white edge pixel of alpha 128 grey.
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(rgba, &src, out, nullptr);
    SDL_FreeSurface(rgba);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s font.ttf out_dir name\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[2], name = argv[3];
    if (TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont(argv[1], kFontSize);
    if (!font) {
        std::fprintf(stderr, "%s\n", TTF_GetError());
        return 1;
    }
    TTF_SetFontHinting(font, TTF_HINTING_NORMAL);

    std::vector<Glyph> glyphs;
    int penX = kPadding, penY = kPadding, rowH = 0;
    for (int id = kFirst; id <= kLast; ++id) {
        Glyph g;
        g.id = id;
        int minx, maxx, miny, maxy;
        // Only the advance is kept; size and offsets come from the crop.
        TTF_GlyphMetrics(font, Uint16(id), &minx, &maxx, &miny, &maxy, &g.advance);
        if (id != ' ') {
            SDL_Color white{255, 255, 255, 255};
            SDL_Surface* s = TTF_RenderGlyph_Blended(font, Uint16(id), white);
            if (s) {
                g.surface = crop(s, g.xOffset, g.yOffset, g.w, g.h);
                SDL_FreeSurface(s);
            }
        }
        if (g.surface) {
            // At penX 119 a glyph 8 wide just fits (119 + 8 + 1 = 128); at 120 it starts a new row
            // below the tallest glyph of the current one.
            if (penX + g.w + kPadding > kPageWidth) {
                penX = kPadding;
                penY += rowH + kPadding;
                rowH = 0;
            }
            g.x = penX;
            g.y = penY;
            penX += g.w + kPadding;
            rowH = std::max(rowH, g.h);
        }
        // Blanks are listed too, so the space keeps its advance in the description.
        glyphs.push_back(g);
    }
    // Rounds up to a power of two: 70 used rows give a page 128 high.
    int pageHeight = 1;
    while (pageHeight < penY + rowH + kPadding)
        pageHeight *= 2;

    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, kPageWidth, pageHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, 0);
    for (Glyph& g : glyphs) {
        if (!g.surface) continue;
        SDL_Rect dst{g.x, g.y, g.w, g.h};
        SDL_SetSurfaceBlendMode(g.surface, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(g.surface, nullptr, page, &dst);
        SDL_FreeSurface(g.surface);
    }
    const std::string pngName = name + ".png";
    // The output folder must already exist, since neither write creates it.
    if (IMG_SavePNG(page, (outDir + "/" + pngName).c_str()) != 0) {
        std::fprintf(stderr, "%s\n", IMG_GetError());
        return 1;
    }
    SDL_FreeSurface(page);

    FILE* f = std::fopen((outDir + "/" + name + ".fnt").c_str(), "w");
    if (!f) return 1;
    std::fprintf(f,
                 "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                 "padding=0,0,0,0 spacing=%d,%d\n",
                 TTF_FontFaceFamilyName(font), kFontSize, kPadding, kPadding);
    std::fprintf(f, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                 TTF_FontLineSkip(font), TTF_FontAscent(font), kPageWidth, pageHeight);
    // The name has no folder because both files land in the same one.
    std::fprintf(f, "page id=0 file=\"%s\"\n", pngName.c_str());
    std::fprintf(f, "chars count=%zu\n", glyphs.size());
    for (const Glyph& g : glyphs) {
        std::fprintf(
            f, "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
            g.id, g.x, g.y, g.w, g.h, g.xOffset, g.yOffset, g.advance);
    }
    // A fixed pair, not read from the font: V after A moves 2 pixels left.
    std::fprintf(f, "kernings count=1\nkerning first=65 second=86 amount=-2\n");
    std::fclose(f);
    TTF_CloseFont(font);
    TTF_Quit();
    return 0;
}
