#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "renderer/QuadCommand.h"
#include "spine/SkeletonData.h"

namespace fenmo2d {
class Texture2D;
}

namespace spine {

struct AtlasRegion;

// An animation playing on one track. Owned by the node; valid until the
// track is cleared or the entry is replaced.
class TrackEntry
{
  public:
    // Null for an empty animation.
    const Animation* getAnimation() const { return _animation; }
    int getTrackIndex() const { return _trackIndex; }
    bool getLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    // Seconds since the entry started.
    float getTrackTime() const { return _trackTime; }
    void setTrackTime(float time) { _trackTime = time; }
    // The time within the animation: wrapped when looping, held at the end otherwise.
    float getAnimationTime() const;
    // Seconds after the previous entry's start at which a queued entry starts.
    float getDelay() const { return _delay; }
    float getMixDuration() const { return _mixDuration; }
    // A non-looping entry that reached its end.
    bool isComplete() const;

  private:
    friend class SkeletonAnimation;

    const Animation* _animation = nullptr;
    int _trackIndex = 0;
    bool _loop = false;
    float _trackTime = 0.f;
    float _delay = 0.f;
    float _mixDuration = 0.f;
    // For an empty entry: the animation it replaced, whose keyed bones and
    // slots return to the setup pose when the entry is first applied.
    const Animation* _replaced = nullptr;
};

// A bone of the posed skeleton: local values (setup pose plus animation) and
// the world transform in node space, [a b; c d] plus (worldX, worldY).
struct Bone
{
    const BoneData* data = nullptr;
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, worldX = 0.f, worldY = 0.f;

    // Degrees counter-clockwise of the bone's x axis in node space.
    float getWorldRotation() const;
    // A point in the bone's space in node space.
    fenmo2d::Vec2 localToNode(const fenmo2d::Vec2& p) const
    {
        return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY};
    }
};

struct Slot
{
    const SlotData* data = nullptr;
    int bone = 0;
    std::string attachment; // region name; empty when hidden
    const AtlasRegion* region = nullptr;
};

// A node that poses and draws a skeleton of our own format (FORMAT.md):
// tracks of animations advance in update(dt) and each slot's region is drawn
// as a quad under its bone's world transform, all in one quad command. Tracks
// switch at once: a mix duration is kept but nothing is cross-faded.
class SkeletonAnimation : public fenmo2d::Node
{
  public:
    // Highest track index + 1.
    static constexpr int kMaxTracks = 64;

    // An empty node without a skeleton.
    static SkeletonAnimation* create();
    // A node with the skeleton of both files; a missing or malformed file is
    // logged and leaves the skeleton empty.
    static SkeletonAnimation* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                             float scale = 1.f);

    bool init() override;
    ~SkeletonAnimation() override;

    // Each sets one file name and, once both are set, rebuilds at scale 1.0.
    void setSkeletonDataFile(const std::string& skeletonFile);
    void setAtlasFile(const std::string& atlasFile);
    const std::string& getSkeletonDataFile() const { return _skeletonFile; }
    const std::string& getAtlasFile() const { return _atlasFile; }
    // Null while no skeleton is loaded.
    const SkeletonData* getSkeletonData() const { return _data.get(); }

    // Starts an animation at once on a track; null (logged) for an unknown name or track.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    // Queues an animation after the track's last entry: `delay` seconds after
    // that entry starts, or when it ends (loops: ends its current pass) for delay <= 0.
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.f);
    TrackEntry* setEmptyAnimation(int trackIndex, float mixDuration);
    // Every track that has an entry gets an empty animation.
    void setEmptyAnimations(float mixDuration);
    TrackEntry* getCurrent(int trackIndex = 0) const;
    // Clearing leaves the pose as it is.
    void clearTrack(int trackIndex = 0);
    void clearTracks();
    const Animation* findAnimation(const std::string& name) const;

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    const std::vector<Bone>& getBones() const { return _bones; }
    const std::vector<Slot>& getSlots() const { return _slots; }

    // Advances every track by dt seconds, applies them in track order and
    // recomputes the world transforms.
    void update(float dt) override;

    // Accepted and ignored.
    void setDebugBonesEnabled(bool enabled) { _debugBones = enabled; }
    bool getDebugBonesEnabled() const { return _debugBones; }
    void setDebugSlotsEnabled(bool enabled) { _debugSlots = enabled; }
    bool getDebugSlotsEnabled() const { return _debugSlots; }
    void setDebugBoundingRectEnabled(bool enabled) { _debugBoundingRect = enabled; }
    bool getDebugBoundingRectEnabled() const { return _debugBoundingRect; }
    void setAutoPlay(bool autoPlay) { _autoPlay = autoPlay; }
    bool getAutoPlay() const { return _autoPlay; }

    void onEnter() override;
    void draw(fenmo2d::Renderer* renderer, const fenmo2d::Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

  protected:
    SkeletonAnimation() = default;

  private:
    struct Track
    {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
    };

    // Replaces the skeleton (null clears it); tracks are cleared.
    void setSkeleton(std::unique_ptr<SkeletonData> data);
    void rebuildFromFileNames();
    Track* track(int trackIndex, bool create);
    void applyAnimation(const Animation& animation, float time);
    void resetKeyedToSetup(const Animation& animation);
    void setAttachment(Slot& slot, const std::string& name);
    void updateWorldTransform();

    std::unique_ptr<SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<Track> _tracks;
    std::string _skeletonFile;
    std::string _atlasFile;
    fenmo2d::Texture2D* _texture = nullptr; // retained page image

    std::vector<fenmo2d::V3F_C4B_T2F_Quad> _quads;
    fenmo2d::QuadCommand _quadCommand;

    bool _debugBones = false;
    bool _debugSlots = false;
    bool _debugBoundingRect = false;
    bool _autoPlay = true;
};

} // namespace spine
