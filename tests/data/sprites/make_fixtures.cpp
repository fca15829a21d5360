// Writes the picture fixtures of the sprite tests into the current folder.
// Not part of the build; run by hand when a fixture changes:
//   g++ -std=c++20 make_fixtures.cpp $(pkg-config --cflags --libs sdl2 SDL2_image libwebp) -o /tmp/mk &&
//   /tmp/mk
#include <SDL.h>
#include <SDL_image.h>
#include <webp/encode.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

struct Px
{
    uint8_t r, g, b, a;
};

struct Pic
{
    int w, h;
    std::vector<Px> px;
    Pic(int ww, int hh, Px fill = {0, 0, 0, 0}) : w(ww), h(hh), px(size_t(ww * hh), fill) {}
    Px& at(int x, int y) { return px[size_t(y * w + x)]; }
    void fill(int x0, int y0, int fw, int fh, Px c)
    {
        for (int y = y0; y < y0 + fh; ++y)
            for (int x = x0; x < x0 + fw; ++x)
                at(x, y) = c;
    }
    // Copies `src` rotated 90 degrees clockwise with its top-left at (x0, y0).
    void blitRotated(Pic& src, int x0, int y0)
    {
        for (int sy = 0; sy < src.w; ++sy)
            for (int sx = 0; sx < src.h; ++sx)
                at(x0 + sx, y0 + sy) = src.at(sy, src.h - 1 - sx);
    }
};

static SDL_Surface* surfaceOf(Pic& p)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(p.px.data(), p.w, p.h, 32, p.w * 4, SDL_PIXELFORMAT_RGBA32);
}

static void savePng(Pic& p, const char* name)
{
    SDL_Surface* s = surfaceOf(p);
    if (IMG_SavePNG(s, name) != 0) std::fprintf(stderr, "%s: %s\n", name, IMG_GetError());
    SDL_FreeSurface(s);
}

static void saveJpg(Pic& p, const char* name)
{
    SDL_Surface* s = surfaceOf(p);
    if (IMG_SaveJPG(s, name, 95) != 0) std::fprintf(stderr, "%s: %s\n", name, IMG_GetError());
    SDL_FreeSurface(s);
}

static void saveWebp(Pic& p, const char* name)
{
    uint8_t* out = nullptr;
    size_t n = WebPEncodeLosslessRGBA(reinterpret_cast<uint8_t*>(p.px.data()), p.w, p.h, p.w * 4, &out);
    FILE* f = std::fopen(name, "wb");
    std::fwrite(out, 1, n, f);
    std::fclose(f);
    WebPFree(out);
}

static const Px RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, YELLOW{255, 255, 0, 255},
    MAGENTA{255, 0, 255, 255}, WHITE{255, 255, 255, 255};

int main()
{
    // 8x4: opaque colours on row 0, alpha steps on row 1, a fixed colour below.
    Pic pattern(8, 4, {200, 100, 50, 255});
    Px row0[8] = {
        RED, GREEN, BLUE, WHITE, {0, 0, 0, 255}, {0, 0, 0, 0}, {255, 255, 255, 128}, {10, 20, 30, 255}};
    for (int x = 0; x < 8; ++x)
        pattern.at(x, 0) = row0[x];
    for (int x = 0; x < 8; ++x)
        pattern.at(x, 1) = {255, 128, 0, uint8_t(x * 32)};
    savePng(pattern, "pattern.png");
    saveWebp(pattern, "pattern.webp");

    // 16x16 JPEG: left half red, right half blue.
    Pic halves(16, 16);
    halves.fill(0, 0, 8, 16, RED);
    halves.fill(8, 0, 8, 16, BLUE);
    saveJpg(halves, "halves.jpg");

    // 32x32 quadrants: top-left red, top-right green, bottom-left blue, bottom-right yellow.
    Pic quad(32, 32);
    quad.fill(0, 0, 16, 16, RED);
    quad.fill(16, 0, 16, 16, GREEN);
    quad.fill(0, 16, 16, 16, BLUE);
    quad.fill(16, 16, 16, 16, YELLOW);
    savePng(quad, "quadrants.png");

    // The sheet (64x64) of sheet_format2.plist and sheet_format3.plist.
    Pic sheet(64, 64);
    sheet.fill(0, 0, 16, 16, RED); // red.png
    Pic rot(24, 12);               // rot.png: left half blue, right half green, stored rotated
    rot.fill(0, 0, 12, 12, BLUE);
    rot.fill(12, 0, 12, 12, GREEN);
    sheet.blitRotated(rot, 16, 0);
    sheet.fill(28, 0, 16, 8, MAGENTA); // trim.png: 16x8 of a 32x32 picture
    // nine.png (24x24, insets 6): red corners, green top and bottom, blue sides, yellow centre.
    Pic nine(24, 24, YELLOW);
    nine.fill(0, 0, 24, 6, GREEN);
    nine.fill(0, 18, 24, 6, GREEN);
    nine.fill(0, 0, 6, 24, BLUE);
    nine.fill(18, 0, 6, 24, BLUE);
    for (int cy : {0, 18})
        for (int cx : {0, 18})
            nine.fill(cx, cy, 6, 6, RED);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            sheet.at(x, 24 + y) = nine.at(x, y);
    sheet.fill(48, 0, 8, 8, WHITE); // white.png
    savePng(sheet, "sheet.png");

    // A second sheet for the loaded-sheets-stay test.
    Pic other(16, 16, GREEN);
    savePng(other, "other.png");
    return 0;
}
