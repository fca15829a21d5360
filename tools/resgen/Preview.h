#pragma once

#include <string>
#include <vector>

#include "Picture.h"

// A contact sheet: every frame of a sheet (or every single picture) on one
// page, on a checkered background, each with its name under it, so the art can
// be looked at without running the game.
class Preview
{
  public:
    static constexpr int kMaxItems = 4096;

    // Adds a frame: the w by h pixels of `source` at (x, y).
    void add(const std::string& name, const Picture& source, int x, int y, int w, int h);
    // Lays the frames out in name order and writes the page; false with *error when it cannot be written.
    bool write(const std::string& title, const std::string& path, std::string* error) const;

  private:
    struct Item
    {
        std::string name;
        Picture picture{0, 0};
    };
    std::vector<Item> _items;
};
