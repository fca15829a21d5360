#pragma once

// The sprite-frame lookups of the layout readers (scene files and legacy
// layouts), under the engine switches of missing pictures and sheet paths.

#include <set>
#include <string>

namespace fenmo2d {

class SpriteFrame;

// The sprite-frame cache's frame of that name, or null (without a missing-frame notice).
SpriteFrame* cachedSpriteFrame(const std::string& name);

// A whole-picture frame of the picture at that path (texture cache), or null.
SpriteFrame* wholeTextureFrame(const std::string& path);

// The sprite frame a layout names by sheet and frame (both may be empty): the
// cached frame, else a frame of the picture rootPath + frame, else the default
// empty picture's frame, else null. While the ignore-path switch is off, a
// named sheet (rootPath + sheet) is loaded once per reader first; the reader
// keeps the set of sheets it loaded.
SpriteFrame* lookUpLayoutSpriteFrame(const std::string& rootPath, const std::string& sheetName,
                                     const std::string& frameName, std::set<std::string>& loadedSheets);

} // namespace fenmo2d
