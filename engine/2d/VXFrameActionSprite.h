#pragma once

#include <string>

#include "2d/Sprite.h"

namespace fenmo2d {

// A sprite showing one frame of a numbered picture series: the frame named
// prefix + index + ".png" in the sprite-frame cache. Timelines animate the
// index; scene files set both values.
class VXFrameActionSprite : public Sprite
{
  public:
    // A new empty frame sprite (autoreleased), or null.
    static VXFrameActionSprite* create();
    // An empty sprite; always succeeds.
    bool init() override;

    // Stores the prefix; the shown frame changes at the next setFrameIndex.
    void setFrameNamePrefix(const std::string& prefix) { _frameNamePrefix = prefix; }
    const std::string& getFrameNamePrefix() const { return _frameNamePrefix; }
    // Stores the index (any integer, unclamped) and shows its frame.
    void setFrameIndex(int index);
    int getFrameIndex() const { return _frameIndex; }
    // Shows the cached frame of the current prefix and index; a name that is
    // not cached is logged and the shown frame stays.
    void updateFramePrefixAndIndex();

  protected:
    VXFrameActionSprite() = default;

  private:
    std::string _frameNamePrefix;
    int _frameIndex = -1;
};

} // namespace fenmo2d
