/*
 * Plays keyframe animations on a skeleton and draws the result as textured quads. Loaded
 * SkeletonData stays unchanged and supplies setup values, while the node keeps posed copies of
 * bones and slots that point into it, as do track entries and regions, so replacing the data means
 * dropping all of them first. A frame runs in two stages: update() moves track times, starts
 * queued entries, writes local bone values and attachments and then derives world transforms;
 * draw() turns each slot that has a region into one quad and submits them together. Each track
 * holds one current entry and a queue behind it.
 */
#include "spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace spine {

using fenmo2d::log;
using fenmo2d::logWarning;

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

// The linear value of a timeline at `time`; the end keys hold outside it.
BoneKey sample(const std::vector<BoneKey>& keys, float time)
{
    // The two early returns keep the search below away from both ends, so `next` and `next - 1`
    // are real keys. `keys` must not be empty; callers test that first.
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const BoneKey& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    // Keys at 1 s and 3 s with values 10 and 30 give alpha 0.25 and value 15 at 1.5 s. Rotations
    // are blended the same plain way, so 350 to 10 degrees turns back through 180 rather than
    // taking the short way round.
    const float alpha = span > 0.f ? (time - prev->time) / span : 1.f;
    return {time, prev->a + (next->a - prev->a) * alpha, prev->b + (next->b - prev->b) * alpha};
}

} // namespace

float TrackEntry::getAnimationTime() const
{
    // An entry waiting out its start delay has a negative track time. Clamping to 0 makes it show
    // the animation's first moment until the delay is over.
    const float t = std::max(0.f, _trackTime);
    if (!_animation) return t;
    const float duration = _animation->duration;
    // With a duration of 2, a track time of 5 gives 1, and exactly 2 wraps to 0. The zero-duration
    // case is split off because fmod by 0 yields NaN, which would spread into the pose.
    if (_loop) return duration > 0.f ? std::fmod(t, duration) : 0.f;
    return std::min(t, duration);
}

bool TrackEntry::isComplete() const
{
    return _animation && !_loop && _trackTime >= _animation->duration;
}

float Bone::getWorldRotation() const
{
    // (a, c) is where the bone's x axis points after all parent transforms, so the angle includes
    // them. The result lies in -180..180, and a negative scaleX turns it by half a circle.
    return std::atan2(c, a) * kRadToDeg;
}

SkeletonAnimation* SkeletonAnimation::create()
{
    auto* node = new (std::nothrow) SkeletonAnimation();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonFile,
                                                     const std::string& atlasFile, float scale)
{
    SkeletonAnimation* node = create();
    if (!node) return nullptr;
    node->_skeletonFile = skeletonFile;
    node->_atlasFile = atlasFile;
    // A failed load hands over null, so the caller still gets a valid node, just one with no
    // skeleton.
    node->setSkeleton(SkeletonData::createFromFiles(skeletonFile, atlasFile, scale));
    return node;
}

bool SkeletonAnimation::init()
{
    return Node::init();
}

SkeletonAnimation::~SkeletonAnimation()
{
    FENMO_SAFE_RELEASE(_texture);
}

void SkeletonAnimation::setSkeletonDataFile(const std::string& skeletonFile)
{
    _skeletonFile = skeletonFile;
    rebuildFromFileNames();
}

void SkeletonAnimation::setAtlasFile(const std::string& atlasFile)
{
    _atlasFile = atlasFile;
    rebuildFromFileNames();
}

void SkeletonAnimation::rebuildFromFileNames()
{
    // On a node that already has both names, each setter loads at once. Changing both files
    // therefore first pairs the new name with the old partner. A scale given to createWithFile is
    // not kept for this path.
    if (_skeletonFile.empty() || _atlasFile.empty()) return;
    setSkeleton(SkeletonData::createFromFiles(_skeletonFile, _atlasFile, 1.f));
}

void SkeletonAnimation::setSkeleton(std::unique_ptr<SkeletonData> data)
{
    // Entries, bones and slots hold raw pointers into the old data, so they go before `_data` is
    // replaced. Pointers handed out earlier by findBone, findSlot or setAnimation end here too.
    _tracks.clear();
    _bones.clear();
    _slots.clear();
    _quads.clear();
    FENMO_SAFE_RELEASE_NULL(_texture);
    _data = std::move(data);
    if (!_data) return;

    _bones.resize(_data->getBones().size());
    // Both vectors are sized once and matched by index to the data, so a parent or bone index from
    // the file can be used directly on the posed copies.
    for (size_t i = 0; i < _bones.size(); ++i)
        _bones[i].data = &_data->getBones()[i];
    _slots.resize(_data->getSlots().size());
    for (size_t i = 0; i < _slots.size(); ++i) {
        _slots[i].data = &_data->getSlots()[i];
        _slots[i].bone = _slots[i].data->bone;
    }
    // A slot yields at most one quad, so draw() can refill this vector without reallocating.
    _quads.reserve(_slots.size());
    setToSetupPose();

    _texture = fenmo2d::Director::getInstance()->getTextureCache()->addImage(_data->getPagePath());
    if (_texture) {
        // This reference is given back in the destructor or by the next setSkeleton call.
        _texture->retain();
    } else {
        logWarning("Skeleton: page image '%s' did not load; nothing is drawn", _data->getPagePath().c_str());
    }
}

SkeletonAnimation::Track* SkeletonAnimation::track(int trackIndex, bool create)
{
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        logWarning("Skeleton: track %d is outside 0..%d", trackIndex, kMaxTracks - 1);
        return nullptr;
    }
    if (static_cast<size_t>(trackIndex) >= _tracks.size()) {
        if (!create) return nullptr;
        // Asking for track 3 on an empty list creates tracks 0 to 3, the lower ones without an
        // entry, which is why other methods test `current`. Growing may move the Track objects, so
        // a Track pointer should not be kept, but the entries live on the heap and stay where they
        // are.
        _tracks.resize(static_cast<size_t>(trackIndex) + 1);
    }
    return &_tracks[static_cast<size_t>(trackIndex)];
}

const Animation* SkeletonAnimation::findAnimation(const std::string& name) const
{
    return _data ? _data->findAnimation(name) : nullptr;
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop)
{
    // The name is looked up before the track is touched, so an unknown name leaves whatever was
    // playing, and its queue, as they were.
    const Animation* animation = findAnimation(name);
    if (!animation) {
        logWarning("Skeleton: animation '%s' not found", name.c_str());
        return nullptr;
    }
    Track* t = track(trackIndex, true);
    if (!t) return nullptr;
    auto entry = std::make_unique<TrackEntry>();
    entry->_animation = animation;
    entry->_trackIndex = trackIndex;
    entry->_loop = loop;
    // Queued delays count from the entry that is being replaced, so they are dropped with it. The
    // pose itself changes at the next update().
    t->queue.clear();
    t->current = std::move(entry);
    return t->current.get();
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay)
{
    const Animation* animation = findAnimation(name);
    if (!animation) {
        logWarning("Skeleton: animation '%s' not found", name.c_str());
        return nullptr;
    }
    Track* t = track(trackIndex, true);
    if (!t) return nullptr;
    auto entry = std::make_unique<TrackEntry>();
    entry->_animation = animation;
    entry->_trackIndex = trackIndex;
    entry->_loop = loop;
    if (!t->current) {
        // Nothing playing: it starts once its delay has passed.
        entry->_trackTime = -std::max(0.f, delay);
        t->current = std::move(entry);
        return t->current.get();
    }
    // The delay counts from the entry just ahead, which may itself still be queued with a track
    // time of 0.
    const TrackEntry* last = t->queue.empty() ? t->current.get() : t->queue.back().get();
    if (delay <= 0.f) {
        const float duration = last->_animation ? last->_animation->duration : 0.f;
        if (duration > 0.f) {
            // A loop of 2 s that has run for 5 s is in its third pass, so the new entry starts at
            // 2 * (1 + 2) = 6. A negative delay moves that earlier: -0.5 gives 5.5. A non-looping
            // entry that is already past its end is followed from its present time instead.
            delay += last->_loop ? duration * (1.f + std::floor(std::max(0.f, last->_trackTime) / duration))
                                 : std::max(duration, last->_trackTime);
        } else {
            // With no length to wait for, as after an empty animation, the given delay is dropped
            // and the new entry takes over at the next update().
            delay = std::max(0.f, last->_trackTime);
        }
    }
    entry->_delay = delay;
    t->queue.push_back(std::move(entry));
    return t->queue.back().get();
}

TrackEntry* SkeletonAnimation::setEmptyAnimation(int trackIndex, float mixDuration)
{
    Track* t = track(trackIndex, true);
    if (!t) return nullptr;
    auto entry = std::make_unique<TrackEntry>();
    entry->_trackIndex = trackIndex;
    entry->_mixDuration = mixDuration;
    // If the current entry is an empty one that has not been applied yet, its own `_replaced` is
    // passed on. Two calls between updates thus still reset the bones of the animation that was
    // really playing.
    if (t->current)
        entry->_replaced = t->current->_animation ? t->current->_animation : t->current->_replaced;
    t->queue.clear();
    t->current = std::move(entry);
    return t->current.get();
}

void SkeletonAnimation::setEmptyAnimations(float mixDuration)
{
    for (size_t i = 0; i < _tracks.size(); ++i) {
        if (_tracks[i].current) setEmptyAnimation(static_cast<int>(i), mixDuration);
    }
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const
{
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<size_t>(trackIndex)].current.get();
}

void SkeletonAnimation::clearTrack(int trackIndex)
{
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= _tracks.size()) return;
    // The emptied track keeps its place in the list, so the indices of the other tracks do not
    // shift.
    _tracks[static_cast<size_t>(trackIndex)] = Track();
}

void SkeletonAnimation::clearTracks()
{
    _tracks.clear();
}

void SkeletonAnimation::setToSetupPose()
{
    setSlotsToSetupPose();
    setBonesToSetupPose();
}

void SkeletonAnimation::setBonesToSetupPose()
{
    // Tracks that are still playing write their keyed values over this pose at the next update().
    for (Bone& bone : _bones) {
        const BoneData& s = *bone.data;
        bone.x = s.x;
        bone.y = s.y;
        bone.rotation = s.rotation;
        bone.scaleX = s.scaleX;
        bone.scaleY = s.scaleY;
    }
    updateWorldTransform();
}

void SkeletonAnimation::setSlotsToSetupPose()
{
    for (Slot& slot : _slots)
        setAttachment(slot, slot.data->attachment);
}

void SkeletonAnimation::setAttachment(Slot& slot, const std::string& name)
{
    slot.attachment = name;
    // A hidden slot and a name the atlas lacks both end with a null region, which draw() skips.
    // The name is kept either way.
    slot.region = name.empty() || !_data ? nullptr : _data->getAtlas().findRegion(name);
}

Bone* SkeletonAnimation::findBone(const std::string& name)
{
    // Values the caller sets on the bone reach its world transform at the next update(), but
    // channels keyed by a playing animation are overwritten there.
    for (Bone& bone : _bones) {
        if (bone.data->name == name) return &bone;
    }
    return nullptr;
}

Slot* SkeletonAnimation::findSlot(const std::string& name)
{
    for (Slot& slot : _slots) {
        if (slot.data->name == name) return &slot;
    }
    return nullptr;
}

void SkeletonAnimation::update(float dt)
{
    if (!_data) return;
    // A NaN or infinite step would stay in the track time for good, since adding to it never
    // brings back a finite number.
    if (!std::isfinite(dt)) dt = 0.f;
    for (Track& t : _tracks) {
        if (!t.current) continue;
        t.current->_trackTime += dt;
        // A long step can pass several queued entries, so this loops. The surplus is carried over:
        // a current entry at 2.05 s with a follower due at 2.0 s starts that follower at 0.05 s,
        // which keeps a chain in time whatever the frame rate.
        while (!t.queue.empty() && t.current->_trackTime >= t.queue.front()->_delay) {
            const float over = t.current->_trackTime - t.queue.front()->_delay;
            std::unique_ptr<TrackEntry> next = std::move(t.queue.front());
            t.queue.pop_front();
            next->_trackTime = over;
            t.current = std::move(next);
        }
    }
    // Times of all tracks are settled before any pose is written. Values are set from the setup
    // pose rather than added up, so where two tracks key the same channel, the higher index wins.
    for (Track& t : _tracks) {
        TrackEntry* entry = t.current.get();
        if (!entry) continue;
        if (entry->_animation) {
            applyAnimation(*entry->_animation, entry->getAnimationTime());
        } else if (entry->_replaced) {
            resetKeyedToSetup(*entry->_replaced);
            // Cleared so the reset happens once. After that the empty entry leaves the bones
            // alone, and changes made by callers last.
            entry->_replaced = nullptr;
        }
    }
    updateWorldTransform();
}

void SkeletonAnimation::applyAnimation(const Animation& animation, float time)
{
    // Translation and rotation are offsets added to the setup pose and scale is a factor on it. A
    // channel without keys keeps its present value, including one left by an earlier animation.
    for (const BoneTimeline& tl : animation.bones) {
        Bone& bone = _bones[static_cast<size_t>(tl.bone)];
        const BoneData& s = *bone.data;
        if (!tl.translate.empty()) {
            const BoneKey v = sample(tl.translate, time);
            bone.x = s.x + v.a;
            bone.y = s.y + v.b;
        }
        if (!tl.rotate.empty()) bone.rotation = s.rotation + sample(tl.rotate, time).a;
        if (!tl.scale.empty()) {
            const BoneKey v = sample(tl.scale, time);
            bone.scaleX = s.scaleX * v.a;
            bone.scaleY = s.scaleY * v.b;
        }
    }
    for (const SlotTimeline& tl : animation.slots) {
        if (tl.keys.empty()) continue;
        Slot& slot = _slots[static_cast<size_t>(tl.slot)];
        // Attachments switch in steps. With keys at 0.5 and 1.0, time 0.3 shows the setup
        // attachment, while 0.5 and 0.7 both show the first key's.
        auto next = std::upper_bound(tl.keys.begin(), tl.keys.end(), time,
                                     [](float t, const AttachmentKey& k) { return t < k.time; });
        setAttachment(slot, next == tl.keys.begin() ? slot.data->attachment : (next - 1)->name);
    }
}

void SkeletonAnimation::resetKeyedToSetup(const Animation& animation)
{
    // All five local values go back, even if the animation keyed just one of them.
    for (const BoneTimeline& tl : animation.bones) {
        Bone& bone = _bones[static_cast<size_t>(tl.bone)];
        const BoneData& s = *bone.data;
        bone.x = s.x;
        bone.y = s.y;
        bone.rotation = s.rotation;
        bone.scaleX = s.scaleX;
        bone.scaleY = s.scaleY;
    }
    for (const SlotTimeline& tl : animation.slots) {
        Slot& slot = _slots[static_cast<size_t>(tl.slot)];
        setAttachment(slot, slot.data->attachment);
    }
}

void SkeletonAnimation::updateWorldTransform()
{
    for (Bone& bone : _bones) {
        const float r = bone.rotation * kDegToRad;
        const float cr = std::cos(r), sr = std::sin(r);
        // Rotation times scale, as columns: (la, lc) is the bone's x axis and (lb, ld) its y axis.
        // At 90 degrees and scale 1 they are about (0, 1) and (-1, 0).
        const float la = cr * bone.scaleX, lb = -sr * bone.scaleY;
        const float lc = sr * bone.scaleX, ld = cr * bone.scaleY;
        if (bone.data->parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        // Parents come before their children, so the parent is already posed.
        const Bone& p = _bones[static_cast<size_t>(bone.data->parent)];
        // The local offset goes through the parent's axes. Under a parent at (5, 5) turned by 90
        // degrees, a child at x = 10 lands at about (5, 15).
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
    }
}

void SkeletonAnimation::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::draw(fenmo2d::Renderer* renderer, const fenmo2d::Mat4& transform, uint32_t flags)
{
    using namespace fenmo2d;
    if (!renderer || !_texture || !_data || _slots.empty()) return;
    const float pageW = static_cast<float>(_texture->getPixelsWide());
    const float pageH = static_cast<float>(_texture->getPixelsHigh());
    if (pageW <= 0.f || pageH <= 0.f) return;
    // A program state set earlier by the caller is kept; the default is filled in only when there
    // is none.
    if (!getGLProgramState()) {
        setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(
            GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
        if (!getGLProgramState()) return;
    }

    const bool premultiplied = _texture->hasPremultipliedAlpha();
    Color4B color(_displayedColor, _displayedOpacity);
    if (premultiplied) {
        // Premultiplied textures need the tint scaled by opacity as well: red 200 at opacity 128
        // becomes 100. The product is computed as int, so it does not wrap at 255.
        color.r = static_cast<uint8_t>(color.r * _displayedOpacity / 255);
        color.g = static_cast<uint8_t>(color.g * _displayedOpacity / 255);
        color.b = static_cast<uint8_t>(color.b * _displayedOpacity / 255);
    }
    const float scale = _data->getScale();
    _quads.clear();
    for (const Slot& slot : _slots) {
        if (!slot.region) continue;
        const Bone& bone = _bones[static_cast<size_t>(slot.bone)];
        const Rect& r = slot.region->rect;
        // The quad is centred on the bone. Region sizes are in page pixels, so they take the same
        // scale that loading applied to the bone offsets.
        const float hw = r.size.width * scale / 2.f, hh = r.size.height * scale / 2.f;
        // Texture coordinates are fractions of the page: a region at x 64, 32 wide, on a 256 pixel
        // page spans 0.25 to 0.375. The region's top edge goes to +hh because y points up in node
        // space.
        const float left = r.origin.x / pageW, right = (r.origin.x + r.size.width) / pageW;
        const float top = r.origin.y / pageH, bottom = (r.origin.y + r.size.height) / pageH;
        auto vertex = [&](float x, float y, float u, float v) {
            const Vec2 p = bone.localToNode(Vec2(x, y));
            return V3F_C4B_T2F{Vec3(p.x, p.y, 0.f), color, {u, v}};
        };
        _quads.push_back({vertex(-hw, hh, left, top), vertex(-hw, -hh, left, bottom),
                          vertex(hw, hh, right, top), vertex(hw, -hh, right, bottom)});
    }
    if (_quads.empty()) return;
    const BlendFunc blend =
        premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // The command gets a pointer into `_quads`. As a member it outlives this call, but its
    // contents are replaced by the next draw().
    _quadCommand.init(_globalZOrder, _texture->getName(), getGLProgramState(), blend, _quads.data(),
                      static_cast<ptrdiff_t>(_quads.size()), transform, flags);
    renderer->addCommand(&_quadCommand);
}

std::string SkeletonAnimation::getDescription() const
{
    char buf[128];
    std::snprintf(buf, sizeof(buf), "<SkeletonAnimation | Tag = %d, Bones = %zu>", _tag, _bones.size());
    return buf;
}

} // namespace spine
