#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "math/Geometry.h"

// The skeleton format (skeleton file plus atlas) is described in FORMAT.md.
namespace spine {

struct BoneData
{
    std::string name;
    int parent = -1; // index of an earlier bone, -1 for a root
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
};

struct SlotData
{
    std::string name;
    int bone = 0;
    std::string attachment; // setup region; empty for none
};

// A region of the page image in pixels, origin at the page's top-left.
struct AtlasRegion
{
    std::string name;
    fenmo2d::Rect rect;
};

struct Atlas
{
    static constexpr size_t kMaxRegions = 4096;

    std::string page;
    std::vector<AtlasRegion> regions;

    // Null when there is no region of that name.
    const AtlasRegion* findRegion(const std::string& name) const;
    // False (error set) on a malformed atlas text.
    [[nodiscard]] static bool parse(std::string_view text, Atlas& out, std::string& error);
};

// One key of a bone timeline: translate and scale use a and b (x, y),
// rotate uses a (degrees).
struct BoneKey
{
    float time = 0.f;
    float a = 0.f, b = 0.f;
};

struct BoneTimeline
{
    int bone = 0;
    std::vector<BoneKey> translate, rotate, scale;
};

struct AttachmentKey
{
    float time = 0.f;
    std::string name; // empty hides the slot
};

struct SlotTimeline
{
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

struct Animation
{
    std::string name;
    float duration = 0.f;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

// A parsed skeleton: setup pose, animations and the atlas. Immutable once loaded.
class SkeletonData
{
  public:
    static constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;
    static constexpr size_t kMaxBones = 1024;
    static constexpr size_t kMaxSlots = 1024;
    static constexpr size_t kMaxAnimations = 1024;
    static constexpr size_t kMaxKeysPerTimeline = 100000;

    // Reads both files through FileUtils; null (logged) when either is missing or malformed.
    static std::unique_ptr<SkeletonData> createFromFiles(const std::string& skeletonFile,
                                                         const std::string& atlasFile, float scale);
    // Parses a skeleton text against an atlas; null with `error` set when malformed.
    static std::unique_ptr<SkeletonData> createFromText(std::string_view skeletonJson, Atlas atlas,
                                                        float scale, std::string& error);

    const std::vector<BoneData>& getBones() const { return _bones; }
    const std::vector<SlotData>& getSlots() const { return _slots; }
    const std::vector<Animation>& getAnimations() const { return _animations; }
    const Atlas& getAtlas() const { return _atlas; }
    // The page image's path (the atlas file's folder plus the page name).
    const std::string& getPagePath() const { return _pagePath; }
    float getScale() const { return _scale; }

    int findBoneIndex(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;

  private:
    SkeletonData() = default;
    bool parse(std::string_view json, std::string& error);

    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<Animation> _animations;
    Atlas _atlas;
    std::string _pagePath;
    float _scale = 1.f;
};

} // namespace spine
