#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// An RGBA picture (rows top to bottom, straight alpha) with the three plain
// shapes of placeholder frames; layered art is drawn on a Canvas (Layer.h).
class Picture
{
  public:
    // Largest side accepted for any picture or sheet page.
    static constexpr int kMaxSide = 4096;

    using Colour = std::array<uint8_t, 4>;
    enum class Shape
    {
        Solid,
        Round,
        Box
    };

    Picture(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    Colour pixel(int x, int y) const;
    // Replaces one pixel; outside the picture nothing happens.
    void set(int x, int y, const Colour& colour);

    // Fills the rectangle with the shape in that colour; edges are smoothed.
    void draw(int x, int y, int w, int h, Shape shape, const Colour& colour);

    // Writes the picture as an RGBA PNG; false with *error set on failure.
    bool writePng(const std::string& path, std::string* error) const;

  private:
    int _width;
    int _height;
    std::vector<uint8_t> _rgba;
};

// "solid", "round" or "box"; false for any other name.
bool parseShape(const std::string& name, Picture::Shape* shape);
