/*
 * Loads sprite sheets and keeps their frames by name. Loading has two stages: readSheet parses and
 * checks a whole sheet without changing the cache, and installSheet builds the frames once the
 * texture is there. Three tables must stay in step: _frames maps names to frames, _frameSheet
 * records which sheet a name came from, and _loadedSheets holds the keys of installed sheets.
 * Frames added by hand have no entry in _frameSheet, so removing a sheet leaves them alone.
 */
#include "2d/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "2d/SpriteFrame.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Value.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace fenmo2d {

namespace {

SpriteFrameCache* instance = nullptr;

// Longest geometry string accepted ("{{x,y},{w,h}}" needs far less).
constexpr size_t MAX_GEOMETRY_TEXT = 128;

// Reads exactly `count` numbers from text such as "{{1,2},{3,4}}"; only
// braces, commas and blanks may separate them.
bool parseNumbers(const std::string& text, float* out, int count)
{
    if (text.size() > MAX_GEOMETRY_TEXT) return false;
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        char c = *p;
        // Separators are skipped without checking their nesting, so "1 2 3 4" reads the same as
        // "{{1,2},{3,4}}".
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // Fails where no number starts, where one number too many appears, and on values such as
        // "1e99", which overflow to infinity. The count is tested before the store below, so out
        // is not written past its end.
        if (end == p || found == count || !std::isfinite(v)) return false;
        out[found++] = v;
        p = end;
    }
    // Too few numbers also fail, though out may then be partly written.
    return found == count;
}

// The target is assigned after every check has passed, so a failure leaves it as it was.
bool readRect(const ValueMap& dict, const char* key, Rect* rect)
{
    auto it = dict.find(key);
    float v[4];
    if (it == dict.end() || it->second.getType() != Value::Type::STRING ||
        !parseNumbers(it->second.asString(), v, 4))
        return false;
    // Negative sizes are refused; zero sizes and negative origins pass.
    if (v[2] < 0.f || v[3] < 0.f) return false;
    *rect = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

// Unlike readRect, this accepts negative numbers, which trim offsets need.
bool readPair(const ValueMap& dict, const char* key, float* a, float* b)
{
    auto it = dict.find(key);
    float v[2];
    if (it == dict.end() || it->second.getType() != Value::Type::STRING ||
        !parseNumbers(it->second.asString(), v, 2))
        return false;
    *a = v[0];
    *b = v[1];
    return true;
}

// A missing key counts as false, so sheets may leave the rotation flag out.
bool readBool(const ValueMap& dict, const char* key)
{
    auto it = dict.find(key);
    return it != dict.end() && it->second.asBool();
}

// The slash is kept so that a file name can be appended directly: "ui/hud.plist" gives "ui/". A
// path without a slash gives an empty string.
std::string directoryOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory, so "v1.2/hud" becomes "v1.2/hud.png",
    // while "ui/hud.plist" becomes "ui/hud.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (!instance) {
        instance = new (std::nothrow) SpriteFrameCache();
        // Ties the cache's life to the director, whose purge hook releases it.
        Director::getInstance()->addPurgeHook([] { SpriteFrameCache::destroyInstance(); });
    }
    return instance;
}

void SpriteFrameCache::destroyInstance()
{
    SpriteFrameCache* old = instance;
    // Cleared before the release, so the global does not point at an object being destroyed.
    instance = nullptr;
    FENMO_SAFE_RELEASE(old);
}

SpriteFrameCache::~SpriteFrameCache() = default;

// Using the full path lets different spellings that resolve to the same file share one key. A name
// that does not resolve is used as it stands.
std::string SpriteFrameCache::sheetKey(const std::string& plist) const
{
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    return addFrames(plist, nullptr, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName)
{
    return addFrames(plist, &textureFileName, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture)
{
    // Null has to be caught here because addFrames takes a null texture as a request to load the
    // sheet's own.
    if (!texture) {
        logWarning("SpriteFrameCache: no texture for sheet \"%s\"", plist.c_str());
        return false;
    }
    return addFrames(plist, nullptr, texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    return _loadedSheets.count(sheetKey(plist)) != 0;
}

// The output sheet is filled at the very end, so it stays untouched on failure, and each failure
// logs its reason.
bool SpriteFrameCache::readSheet(const std::string& plist, const std::string* textureFileName,
                                 ParsedSheet* sheet) const
{
    auto* files = FileUtils::getInstance();
    std::string fullPath = plist.empty() ? std::string() : files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        logWarning("SpriteFrameCache: sheet \"%s\" not found", plist.c_str());
        return false;
    }
    ValueMap dict = files->getValueMapFromFile(fullPath);
    auto framesIt = dict.find("frames");
    if (framesIt == dict.end() || framesIt->second.getType() != Value::Type::MAP) {
        logWarning("SpriteFrameCache: sheet \"%s\" has no frames dictionary", plist.c_str());
        return false;
    }
    const ValueMap& frames = framesIt->second.asValueMap();
    // Checked before the frames are parsed, so an oversized sheet costs no further work.
    if (frames.size() > MAX_FRAMES_PER_SHEET) {
        log("SpriteFrameCache: sheet \"%s\" has %zu frames (limit %zu)", plist.c_str(), frames.size(),
            MAX_FRAMES_PER_SHEET);
        return false;
    }

    int format = 0;
    std::string metaTexture;
    auto metaIt = dict.find("metadata");
    if (metaIt != dict.end() && metaIt->second.getType() == Value::Type::MAP) {
        const ValueMap& meta = metaIt->second.asValueMap();
        auto f = meta.find("format");
        // Metadata without a format entry leaves the format at 0, which is rejected below. Just a
        // sheet without a metadata dictionary falls back to 2.
        if (f != meta.end()) format = f->second.asInt();
        auto real = meta.find("realTextureFileName");
        auto tex = meta.find("textureFileName");
        // realTextureFileName wins unless it is absent or empty.
        if (real != meta.end() && !real->second.asString().empty())
            metaTexture = real->second.asString();
        else if (tex != meta.end())
            metaTexture = tex->second.asString();
    } else {
        format = 2; // sheets without metadata use the frame/offset/sourceSize keys
    }
    if (format < 1 || format > 3) {
        log("SpriteFrameCache: sheet \"%s\" has unsupported format %d", plist.c_str(), format);
        return false;
    }

    // Parse every frame before touching the cache, so a bad entry adds nothing.
    std::vector<ParsedFrame> parsed;
    parsed.reserve(frames.size());
    for (const auto& kv : frames) {
        if (kv.second.getType() != Value::Type::MAP) {
            logWarning("SpriteFrameCache: sheet \"%s\": frame \"%s\" is not a dictionary", plist.c_str(),
                       kv.first.c_str());
            return false;
        }
        const ValueMap& fd = kv.second.asValueMap();
        ParsedFrame pf;
        pf.name = kv.first;
        bool ok;
        // Format 3 has its own key names and may list aliases. Formats 1 and 2 share one set of
        // keys, and the rotation flag is read for 2 but ignored for 1.
        if (format == 3) {
            ok =
                readRect(fd, "textureRect", &pf.rectInPixels) &&
                readPair(fd, "spriteOffset", &pf.offsetInPixels.x, &pf.offsetInPixels.y) &&
                readPair(fd, "spriteSourceSize", &pf.sourceSizeInPixels.width, &pf.sourceSizeInPixels.height);
            pf.rotated = readBool(fd, "textureRotated");
            auto aliases = fd.find("aliases");
            if (ok && aliases != fd.end() && aliases->second.getType() == Value::Type::VECTOR)
                for (const auto& a : aliases->second.asValueVector())
                    if (a.getType() == Value::Type::STRING && !a.asString().empty())
                        pf.aliases.push_back(a.asString());
        } else {
            ok = readRect(fd, "frame", &pf.rectInPixels) &&
                 readPair(fd, "offset", &pf.offsetInPixels.x, &pf.offsetInPixels.y) &&
                 readPair(fd, "sourceSize", &pf.sourceSizeInPixels.width, &pf.sourceSizeInPixels.height);
            pf.rotated = format == 2 && readBool(fd, "rotated");
        }
        // One bad frame rejects the whole sheet, since a missing entry would otherwise surface
        // much later as an unknown name.
        if (!ok) {
            logWarning("SpriteFrameCache: sheet \"%s\": frame \"%s\" has missing or bad geometry",
                       plist.c_str(), kv.first.c_str());
            return false;
        }
        parsed.push_back(std::move(pf));
    }

    // A texture path from the caller is used unchanged. A name from the metadata is taken relative
    // to the sheet, so "hud_a.png" in "ui/hud.plist" gives "ui/hud_a.png". With neither, the
    // sheet's own path with a .png extension is used.
    if (textureFileName)
        sheet->texturePath = *textureFileName;
    else if (!metaTexture.empty())
        sheet->texturePath = directoryOf(fullPath) + metaTexture;
    else
        sheet->texturePath = withPngExtension(fullPath);
    sheet->plist = plist;
    sheet->frames = std::move(parsed);
    return true;
}

bool SpriteFrameCache::addFrames(const std::string& plist, const std::string* textureFileName,
                                 Texture2D* texture)
{
    ParsedSheet sheet;
    if (!readSheet(plist, textureFileName, &sheet)) return false;
    // The texture is loaded after the sheet has parsed, so a bad sheet loads no picture. A null
    // result is reported by installSheet.
    if (!texture) texture = Director::getInstance()->getTextureCache()->addImage(sheet.texturePath);
    return installSheet(sheet, texture);
}

// Sheets are parsed first, then their textures are requested in a single call, and then the frames
// are installed. A sheet that fails is skipped and turns the result false, but the others are
// still added.
bool SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::string>& plists)
{
    bool all = true;
    std::vector<ParsedSheet> sheets;
    std::vector<std::string> texturePaths;
    for (const std::string& plist : plists) {
        ParsedSheet sheet;
        if (!readSheet(plist, nullptr, &sheet)) {
            all = false;
            continue;
        }
        // Both vectors grow together, so the same index finds a sheet and its texture below.
        texturePaths.push_back(sheet.texturePath);
        sheets.push_back(std::move(sheet));
    }
    const std::vector<Texture2D*> textures = Director::getInstance()->getTextureCache()->addImages(texturePaths);
    // installSheet stands on the left of the && so that it still runs after an earlier sheet has
    // failed.
    for (size_t i = 0; i < sheets.size(); ++i)
        all = installSheet(sheets[i], textures[i]) && all;
    return all;
}

// Parses the sheets just to learn their texture paths. No frames are cached, so the sheets must
// still be added afterwards, and that reads them again.
void SpriteFrameCache::prefetchSheets(const std::vector<std::string>& plists)
{
    std::vector<std::string> texturePaths;
    for (const std::string& plist : plists) {
        ParsedSheet sheet;
        if (readSheet(plist, nullptr, &sheet)) texturePaths.push_back(sheet.texturePath);
    }
    Director::getInstance()->getTextureCache()->prefetchImages(texturePaths);
}

bool SpriteFrameCache::installSheet(const ParsedSheet& sheet, Texture2D* texture)
{
    if (!texture) {
        logWarning("SpriteFrameCache: texture \"%s\" of sheet \"%s\" does not load", sheet.texturePath.c_str(),
                   sheet.plist.c_str());
        return false;
    }
    // Sheet geometry is in texture pixels; frames keep points.
    float scale = Director::getInstance()->getContentScaleFactor();
    if (scale <= 0.f) scale = 1.f;
    std::string key = sheetKey(sheet.plist);
    for (const auto& pf : sheet.frames) {
        // At a scale of 2, the pixel rect {{20,40},{60,80}} becomes origin (10,20) and size 30x40
        // in points.
        Rect rect(pf.rectInPixels.origin / scale, pf.rectInPixels.size / scale);
        SpriteFrame* frame = SpriteFrame::createWithTexture(
            texture, rect, pf.rotated, pf.offsetInPixels / scale, pf.sourceSizeInPixels / scale);
        if (!frame) continue;
        _frames.insert(pf.name, frame);
        // If two sheets define the same name, the later one takes ownership, and removing the
        // earlier sheet leaves that name in place.
        _frameSheet[pf.name] = key;
        // Aliases point to the same frame object, not to copies, and each is recorded so that
        // removing the sheet finds it too.
        for (const auto& alias : pf.aliases) {
            _frames.insert(alias, frame);
            _frameSheet[alias] = key;
        }
    }
    _loadedSheets.insert(key);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame || name.empty()) {
        logWarning("SpriteFrameCache: cannot add %s", frame ? "a frame without a name" : "a null frame");
        return;
    }
    _frames.insert(name, frame);
    // A name that came from a sheet now belongs to the caller; without this, removing that sheet
    // would also remove the new frame.
    _frameSheet.erase(name);
}

// The caller gets no reference of its own and must retain the frame to keep it beyond its removal
// from the cache.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    SpriteFrame* frame = _frames.at(name);
    if (!frame) logWarning("SpriteFrameCache: frame \"%s\" not found", name.c_str());
    return frame;
}

// Sprites showing a frame hold their own reference, so they keep their picture.
void SpriteFrameCache::removeSpriteFrames()
{
    _frames.clear();
    _frameSheet.clear();
    _loadedSheets.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    // A frame cached under aliases is counted once per name.
    std::map<SpriteFrame*, unsigned int> names;
    for (const auto& kv : _frames)
        ++names[kv.second];
    // A frame is unused when its reference count equals its number of names: with one name and two
    // aliases that is 3, and a sprite showing it makes 4. Names are collected before erasing,
    // because dropping one would lower the count to 2 and the remaining names would no longer
    // match. A frame still waiting in the autorelease pool counts as used.
    std::vector<std::string> unused;
    for (const auto& kv : _frames)
        if (kv.second->getReferenceCount() == names[kv.second]) unused.push_back(kv.first);
    for (const auto& name : unused) {
        _frames.erase(name);
        _frameSheet.erase(name);
    }
}

// The sheet stays marked as loaded, even when its last frame is removed this way.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    _frames.erase(name);
    _frameSheet.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    std::string key = sheetKey(plist);
    for (auto it = _frameSheet.begin(); it != _frameSheet.end();) {
        if (it->second == key) {
            // The name is read through the iterator, so this must come before the erase that
            // invalidates it.
            _frames.erase(it->first);
            it = _frameSheet.erase(it);
        } else {
            ++it;
        }
    }
    _loadedSheets.erase(key);
}

} // namespace fenmo2d
