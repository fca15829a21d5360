#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/RefMap.h"
#include "math/Geometry.h"

namespace fenmo2d {

class SpriteFrame;
class Texture2D;

// Sprite frames by name, most of them read from plist sheets. A sheet is a
// dictionary whose "frames" dictionary maps frame names to their geometry, in
// pixels of the sheet's texture (format 1 or 2: "frame", "offset", "rotated",
// "sourceColorRect", "sourceSize"; format 3: "textureRect", "textureRotated",
// "spriteOffset", "spriteSourceSize", "aliases"). Main thread only; the
// director frees the cache when it is destroyed.
class SpriteFrameCache : public Ref
{
  public:
    // Sheets with more frames than this are refused as malformed.
    static constexpr size_t MAX_FRAMES_PER_SHEET = 65536;

    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Adds every frame of the sheet. The texture is the metadata's
    // "realTextureFileName" or "textureFileName" beside the sheet, else the
    // sheet's name with ".png". A sheet that cannot be read, is malformed or
    // whose texture does not load adds nothing (logged) and returns false.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture named by the caller (resolved as given).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // addSpriteFramesWithFile() for several sheets, their textures decoded
    // together on worker threads; true when every sheet was added.
    bool addSpriteFramesWithFiles(const std::vector<std::string>& plists);
    // Starts decoding the sheets' textures on worker threads (see
    // TextureCache::prefetchImages); adding the sheets later takes them.
    void prefetchSheets(const std::vector<std::string>& plists);

    // Adds (or replaces) one frame under a name; the frame is retained.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of that name, or null (logged).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Whether a frame of that name is cached, without logging.
    bool hasSpriteFrame(const std::string& name) const { return _frames.contains(name); }
    // The frame of that name, or null, without logging (one lookup).
    SpriteFrame* findSpriteFrame(const std::string& name) const { return _frames.at(name); }

    void removeSpriteFrames();
    // Drops every frame that only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames the sheet added (those still under its names).
    void removeSpriteFramesFromFile(const std::string& plist);
    size_t getSpriteFrameCount() const { return _frames.size(); }

    ~SpriteFrameCache() override;

  private:
    struct ParsedFrame
    {
        std::string name;
        Rect rectInPixels;
        bool rotated = false;
        Vec2 offsetInPixels;
        Size sourceSizeInPixels;
        std::vector<std::string> aliases;
    };

    // A sheet read and checked, its texture not loaded yet.
    struct ParsedSheet
    {
        std::string plist;
        std::string texturePath;
        std::vector<ParsedFrame> frames;
    };

    SpriteFrameCache() = default;
    bool addFrames(const std::string& plist, const std::string* textureFileName, Texture2D* texture);
    // Reads the sheet's frames and its texture's path; false (logged) when malformed.
    bool readSheet(const std::string& plist, const std::string* textureFileName, ParsedSheet* sheet) const;
    // Adds the sheet's frames on `texture`; false (logged) when there is none.
    bool installSheet(const ParsedSheet& sheet, Texture2D* texture);
    std::string sheetKey(const std::string& plist) const;

    Map<std::string, SpriteFrame*> _frames;
    // The sheet (by key) each frame name came from; names added one by one have none.
    std::map<std::string, std::string> _frameSheet;
    std::set<std::string> _loadedSheets;
};

} // namespace fenmo2d
