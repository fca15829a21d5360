/*
 * Turns a JSON skeleton and a plain text atlas into the read-only data that a skeleton node poses
 * and draws. The atlas is parsed first and handed to the skeleton parser, which then reads bones,
 * slots and animations in that order, because each part refers by name to the ones before it.
 * Names become indices into flat vectors during loading, so playback needs no lookups for bones or
 * slots. The first error stops the load with a message and the partly filled object is discarded,
 * while a region missing from the atlas only causes a warning.
 */
#include "spine/SkeletonData.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace spine {

using fenmo2d::log;
using fenmo2d::logWarning;
using json = nlohmann::json;

namespace {

// Reads an optional number member; false when present but not a finite number.
bool optionalNumber(const json& object, const char* key, float& out, float fallback)
{
    auto it = object.find(key);
    if (it == object.end()) {
        out = fallback;
        return true;
    }
    // JSON null is rejected here, unlike in optionalString. On failure `out` keeps its old value,
    // so callers must stop rather than use it.
    if (!it->is_number()) return false;
    const double v = it->get<double>();
    // The limit lies just under the largest float, so the cast below cannot go out of range.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
    out = static_cast<float>(v);
    return true;
}

// Reads an optional string member (null counts as absent).
bool optionalString(const json& object, const char* key, std::string& out)
{
    // Cleared first, so a missing member reads as an empty string and still returns true. Callers
    // that require a name have to test for empty themselves.
    out.clear();
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get_ref<const std::string&>();
    return true;
}

// Returning false lets a parser store its message and leave in one statement.
bool fail(std::string& error, std::string message)
{
    error = std::move(message);
    return false;
}

// Key times must be finite, at least 0 and non-decreasing.
bool checkTime(float time, float previous, std::string& error, const std::string& where)
{
    // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2 s, values run up to the
    // second key and go on from the third. Callers start `previous` at 0, and sampling relies on
    // this order for its binary search.
    if (time < 0.f || time < previous) return fail(error, where + ": key times must be >= 0 and in order");
    return true;
}

// Reads one list of keys with one or two values each; a null `bName` means there is only one, as
// for rotation. An empty list is accepted and leaves `out` empty, which playback treats as a
// channel that is not keyed.
bool parseBoneKeys(const json& keys, const char* aName, const char* bName, float aDefault, float scale,
                   std::vector<BoneKey>& out, std::string& error, const std::string& where)
{
    if (!keys.is_array()) return fail(error, where + " is not a list");
    if (keys.size() > SkeletonData::kMaxKeysPerTimeline) return fail(error, where + " has too many keys");
    float previous = 0.f;
    for (const json& k : keys) {
        BoneKey key;
        if (!k.is_object() || !optionalNumber(k, "time", key.time, 0.f) ||
            !optionalNumber(k, aName, key.a, aDefault) ||
            (bName && !optionalNumber(k, bName, key.b, aDefault))) {
            return fail(error, where + ": a key is not an object of numbers");
        }
        if (!checkTime(key.time, previous, error, where)) return false;
        previous = key.time;
        // Only translations are lengths, so they alone are called with the skeleton's scale, and
        // an x of 10 at scale 0.5 is stored as 5. Angles and scale factors are called with 1.
        key.a *= scale;
        key.b *= scale;
        out.push_back(key);
    }
    return true;
}

bool parseWholeNumber(std::string_view text, int& out)
{
    // The whole field must be digits: "12px" stops early, "-1" fails the sign test, and a number
    // too large for int comes back with an error code.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= 0;
}

} // namespace

const AtlasRegion* Atlas::findRegion(const std::string& name) const
{
    // The pointer refers into `regions`, so it holds only while that vector is neither changed nor
    // destroyed.
    for (const AtlasRegion& r : regions) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

bool Atlas::parse(std::string_view text, Atlas& out, std::string& error)
{
    out = Atlas();
    size_t lineNumber = 0;
    size_t pos = 0;
    // `pos` may equal the size, so text that ends in a newline gives one last empty line, which is
    // skipped. The loop ends because `pos` then moves one past the size.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        // Blank and comment lines are skipped after being counted, so the numbers in error
        // messages match the file.
        if (first == std::string_view::npos || line[first] == '#') continue;
        line = line.substr(first, line.find_last_not_of(" \t") - first + 1);

        // The first line with content is the page image, taken whole, so its name may contain
        // spaces. Region names may not, because the lines after it are split at blanks.
        if (out.page.empty()) {
            out.page = std::string(line);
            continue;
        }
        std::vector<std::string_view> fields;
        size_t f = 0;
        while (f < line.size()) {
            const size_t s = line.find_first_not_of(" \t", f);
            if (s == std::string_view::npos) break;
            // When no blank follows, the search returns the largest size_t, and the minimum turns
            // that into the end of the line.
            const size_t e = std::min(line.find_first_of(" \t", s), line.size());
            fields.push_back(line.substr(s, e - s));
            f = e;
        }
        int v[4] = {0, 0, 0, 0};
        bool ok = fields.size() == 5;
        // Testing `ok` in the loop condition keeps `fields` from being indexed when the count is
        // wrong. The line "head 0 10 64 32" gives position (0, 10) and size 64 by 32.
        for (int i = 0; ok && i < 4; ++i)
            ok = parseWholeNumber(fields[i + 1], v[i]);
        if (!ok) {
            error = "atlas line " + std::to_string(lineNumber) + ": expected 'name x y width height'";
            // The result is reset on each error inside the loop, so a caller does not see part of
            // an atlas.
            out = Atlas();
            return false;
        }
        const std::string name(fields[0]);
        if (out.findRegion(name)) {
            error = "atlas line " + std::to_string(lineNumber) + ": region '" + name + "' appears twice";
            out = Atlas();
            return false;
        }
        if (out.regions.size() >= kMaxRegions) {
            error = "atlas has more than " + std::to_string(kMaxRegions) + " regions";
            out = Atlas();
            return false;
        }
        out.regions.push_back({name, fenmo2d::Rect(float(v[0]), float(v[1]), float(v[2]), float(v[3]))});
    }
    // A page name without any region after it is accepted; text with only blanks and comments ends
    // here.
    if (out.page.empty()) {
        error = "atlas names no page image";
        return false;
    }
    return true;
}

std::unique_ptr<SkeletonData> SkeletonData::createFromFiles(const std::string& skeletonFile,
                                                            const std::string& atlasFile, float scale)
{
    auto* fu = fenmo2d::FileUtils::getInstance();
    // Logs its own reason for failing, which is why the caller below returns null without another
    // message.
    auto read = [&](const std::string& file, std::string& text) {
        if (file.empty() || fu->fullPathForFilename(file).empty()) {
            logWarning("Skeleton: file '%s' not found", file.c_str());
            return false;
        }
        // The size is tested before reading, so an oversized file is not loaded into memory.
        if (fu->getFileSize(file) > static_cast<long>(kMaxFileBytes)) {
            logWarning("Skeleton: file '%s' is larger than %zu bytes", file.c_str(), kMaxFileBytes);
            return false;
        }
        text = fu->getStringFromFile(file);
        return true;
    };
    std::string skeletonText, atlasText, error;
    if (!read(skeletonFile, skeletonText) || !read(atlasFile, atlasText)) return nullptr;
    Atlas atlas;
    // The atlas has to be complete first, since skeleton parsing checks attachment names against
    // it.
    if (!Atlas::parse(atlasText, atlas, error)) {
        log("Skeleton: atlas '%s' is malformed: %s", atlasFile.c_str(), error.c_str());
        return nullptr;
    }
    std::unique_ptr<SkeletonData> data = createFromText(skeletonText, std::move(atlas), scale, error);
    if (!data) {
        log("Skeleton: skeleton '%s' is malformed: %s", skeletonFile.c_str(), error.c_str());
        return nullptr;
    }
    const size_t slash = atlasFile.rfind('/');
    // The page is looked for beside the atlas: "spine/hero.atlas" naming "hero.png" gives
    // "spine/hero.png". Without a slash the page name is used as it is.
    data->_pagePath =
        (slash == std::string::npos ? std::string() : atlasFile.substr(0, slash + 1)) + data->_atlas.page;
    return data;
}

std::unique_ptr<SkeletonData> SkeletonData::createFromText(std::string_view skeletonJson, Atlas atlas,
                                                           float scale, std::string& error)
{
    // Zero would collapse every offset and region to a point, and NaN would spread to all
    // positions.
    if (!std::isfinite(scale) || scale <= 0.f) {
        error = "the scale must be a positive number";
        return nullptr;
    }
    std::unique_ptr<SkeletonData> data(new (std::nothrow) SkeletonData());
    if (!data) return nullptr;
    // Atlas and scale must be in place before parse() runs, because it checks regions and
    // multiplies offsets as it reads.
    data->_atlas = std::move(atlas);
    data->_pagePath = data->_atlas.page;
    data->_scale = scale;
    // The text may come straight from a caller and not through createFromFiles, so the limit is
    // applied here as well.
    if (skeletonJson.size() > kMaxFileBytes) {
        error = "skeleton text is too large";
        return nullptr;
    }
    if (!data->parse(skeletonJson, error)) return nullptr;
    return data;
}

bool SkeletonData::parse(std::string_view text, std::string& error)
{
    // The last argument turns exceptions off; bad input comes back as a discarded value, tested
    // next.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return fail(error, "not valid JSON");
    if (!root.is_object()) return fail(error, "the top level is not an object");

    auto bones = root.find("bones");
    if (bones == root.end() || !bones->is_array() || bones->empty()) return fail(error, "no \"bones\" list");
    if (bones->size() > kMaxBones) return fail(error, "too many bones");
    for (const json& b : *bones) {
        BoneData bone;
        std::string parent;
        if (!b.is_object() || !optionalString(b, "name", bone.name) || bone.name.empty()) {
            return fail(error, "a bone has no name");
        }
        // Only bones already stored are searched, so this finds an earlier bone of the same name.
        if (findBoneIndex(bone.name) >= 0) return fail(error, "bone '" + bone.name + "' appears twice");
        if (!optionalString(b, "parent", parent)) return fail(error, "bone '" + bone.name + "': bad parent");
        if (!parent.empty()) {
            // The bone itself is not stored yet, so neither it nor a later bone can be found as
            // its parent. A parent's index is therefore lower than its child's, which rules out
            // cycles and lets the world transforms be computed in one forward pass.
            bone.parent = findBoneIndex(parent);
            if (bone.parent < 0)
                return fail(error,
                            "bone '" + bone.name + "': parent '" + parent + "' is not listed before it");
        }
        if (!optionalNumber(b, "x", bone.x, 0.f) || !optionalNumber(b, "y", bone.y, 0.f) ||
            !optionalNumber(b, "rotation", bone.rotation, 0.f) ||
            !optionalNumber(b, "scaleX", bone.scaleX, 1.f) ||
            !optionalNumber(b, "scaleY", bone.scaleY, 1.f)) {
            return fail(error, "bone '" + bone.name + "': a value is not a number");
        }
        // Only the offset is a length. At scale 0.5 an x of 100 becomes 50, while rotation and
        // scale factors stay as read.
        bone.x *= _scale;
        bone.y *= _scale;
        _bones.push_back(std::move(bone));
    }

    if (auto slots = root.find("slots"); slots != root.end()) {
        if (!slots->is_array()) return fail(error, "\"slots\" is not a list");
        if (slots->size() > kMaxSlots) return fail(error, "too many slots");
        // The order of this list is kept and is also the order in which quads are built for
        // drawing.
        for (const json& s : *slots) {
            SlotData slot;
            std::string boneName;
            if (!s.is_object() || !optionalString(s, "name", slot.name) || slot.name.empty()) {
                return fail(error, "a slot has no name");
            }
            if (findSlotIndex(slot.name) >= 0) return fail(error, "slot '" + slot.name + "' appears twice");
            // A missing bone member leaves an empty name. Stored bones have non-empty names, so
            // the lookup gives -1 and the slot is refused.
            if (!optionalString(s, "bone", boneName) || (slot.bone = findBoneIndex(boneName)) < 0) {
                return fail(error, "slot '" + slot.name + "': unknown bone '" + boneName + "'");
            }
            if (!optionalString(s, "attachment", slot.attachment)) {
                return fail(error, "slot '" + slot.name + "': bad attachment");
            }
            // The slot is still loaded. It has no region to show until an animation switches it to
            // one the atlas has.
            if (!slot.attachment.empty() && !_atlas.findRegion(slot.attachment)) {
                logWarning("Skeleton: slot '%s' names region '%s', which the atlas lacks", slot.name.c_str(),
                           slot.attachment.c_str());
            }
            _slots.push_back(std::move(slot));
        }
    }

    if (auto animations = root.find("animations"); animations != root.end()) {
        if (!animations->is_object()) return fail(error, "\"animations\" is not an object");
        if (animations->size() > kMaxAnimations) return fail(error, "too many animations");
        for (auto it = animations->begin(); it != animations->end(); ++it) {
            Animation anim;
            anim.name = it.key();
            const std::string where = "animation '" + anim.name + "'";
            const json& a = it.value();
            if (!a.is_object()) return fail(error, where + " is not an object");
            // Collects the latest key time over all timelines of this animation, to serve as its
            // length if the file gives none.
            float lastKey = 0.f;

            if (auto boneMap = a.find("bones"); boneMap != a.end()) {
                if (!boneMap->is_object()) return fail(error, where + ": \"bones\" is not an object");
                for (auto b = boneMap->begin(); b != boneMap->end(); ++b) {
                    BoneTimeline timeline;
                    timeline.bone = findBoneIndex(b.key());
                    if (timeline.bone < 0) return fail(error, where + ": unknown bone '" + b.key() + "'");
                    if (!b.value().is_object())
                        return fail(error, where + ": bone '" + b.key() + "' is not an object");
                    const std::string w = where + " bone '" + b.key() + "'";
                    const json& t = b.value();
                    // Missing values take the channel's neutral default, 0 here and for rotation
                    // but 1 for scale. A scale key with just "x" thus leaves y unscaled.
                    if (auto k = t.find("translate");
                        k != t.end() && !parseBoneKeys(*k, "x", "y", 0.f, _scale, timeline.translate, error,
                                                       w + " translate")) {
                        return false;
                    }
                    if (auto k = t.find("rotate");
                        k != t.end() && !parseBoneKeys(*k, "angle", nullptr, 0.f, 1.f, timeline.rotate, error,
                                                       w + " rotate")) {
                        return false;
                    }
                    if (auto k = t.find("scale");
                        k != t.end() &&
                        !parseBoneKeys(*k, "x", "y", 1.f, 1.f, timeline.scale, error, w + " scale")) {
                        return false;
                    }
                    // Key times are in order, so the last key of each list is also its latest.
                    for (const auto* keys : {&timeline.translate, &timeline.rotate, &timeline.scale}) {
                        if (!keys->empty()) lastKey = std::max(lastKey, keys->back().time);
                    }
                    anim.bones.push_back(std::move(timeline));
                }
            }

            if (auto slotMap = a.find("slots"); slotMap != a.end()) {
                if (!slotMap->is_object()) return fail(error, where + ": \"slots\" is not an object");
                for (auto s = slotMap->begin(); s != slotMap->end(); ++s) {
                    SlotTimeline timeline;
                    timeline.slot = findSlotIndex(s.key());
                    if (timeline.slot < 0) return fail(error, where + ": unknown slot '" + s.key() + "'");
                    const std::string w = where + " slot '" + s.key() + "'";
                    if (!s.value().is_object()) return fail(error, w + " is not an object");
                    auto keys = s.value().find("attachment");
                    // Without an attachment list no timeline is stored. An empty list does store
                    // one, which playback skips.
                    if (keys == s.value().end()) continue;
                    if (!keys->is_array()) return fail(error, w + ": \"attachment\" is not a list");
                    if (keys->size() > kMaxKeysPerTimeline) return fail(error, w + " has too many keys");
                    float previous = 0.f;
                    for (const json& k : *keys) {
                        AttachmentKey key;
                        // A missing or null name is valid and leaves the key's name empty, which
                        // hides the slot from that time on.
                        if (!k.is_object() || !optionalNumber(k, "time", key.time, 0.f) ||
                            !optionalString(k, "name", key.name)) {
                            return fail(error, w + ": a key is not an object with a time and a name");
                        }
                        if (!checkTime(key.time, previous, error, w)) return false;
                        previous = key.time;
                        if (!key.name.empty() && !_atlas.findRegion(key.name)) {
                            logWarning("Skeleton: %s names region '%s', which the atlas lacks", w.c_str(),
                                       key.name.c_str());
                        }
                        timeline.keys.push_back(std::move(key));
                    }
                    if (!timeline.keys.empty()) lastKey = std::max(lastKey, timeline.keys.back().time);
                    anim.slots.push_back(std::move(timeline));
                }
            }

            // Lists ending at 0.8 and 1.2 s give a duration of 1.2. A longer one from the file
            // holds the last keys until the end, and a shorter one stops or wraps playback before
            // the later keys.
            if (!optionalNumber(a, "duration", anim.duration, lastKey) || anim.duration < 0.f) {
                return fail(error, where + ": bad duration");
            }
            _animations.push_back(std::move(anim));
        }
    }
    return true;
}

int SkeletonData::findBoneIndex(const std::string& name) const
{
    // The index is also the position of the posed bone in the node, which sizes its vector from
    // this one. During parsing, only entries stored so far are found.
    for (size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlotIndex(const std::string& name) const
{
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const
{
    // Track entries keep the returned pointer, so the data must outlive them. Only parse() adds to
    // the vector, so the address does not change once loading is done.
    for (const Animation& a : _animations) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

} // namespace spine
