/*
 * Resolves the frame name in a layout to a sprite frame by trying sources in turn: the shared
 * frame cache, possibly after loading a sheet into it, then a picture, then the configured default
 * picture.
 */
#include "2d/LayoutSpriteFrame.h"

#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace fenmo2d {

SpriteFrame* cachedSpriteFrame(const std::string& name)
{
    return SpriteFrameCache::getInstance()->findSpriteFrame(name);
}

SpriteFrame* wholeTextureFrame(const std::string& path)
{
    // Also covers an unset default picture, for which the lookup then ends in null.
    if (path.empty()) return nullptr;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(path);
    if (!texture) return nullptr;
    return SpriteFrame::createWithTexture(texture, Rect(Vec2(0.f, 0.f), texture->getContentSize()));
}

SpriteFrame* lookUpLayoutSpriteFrame(const std::string& rootPath, const std::string& sheetName,
                                     const std::string& frameName, std::set<std::string>& loadedSheets)
{
    SpriteFrame* frame = nullptr;
    if (!frameName.empty()) {
        if (FenmoConfig::getIgnoreCCBPath() || sheetName.empty()) {
            frame = cachedSpriteFrame(frameName);
            if (!frame) frame = wholeTextureFrame(rootPath + frameName);
        } else {
            const std::string sheetPath = rootPath + sheetName;
            // insert reports true only for a path new to the set, so later frames of the same
            // sheet skip the load. A frame still not found goes straight to the default picture,
            // without trying rootPath + frameName.
            if (loadedSheets.insert(sheetPath).second) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheetPath);
            frame = cachedSpriteFrame(frameName);
        }
    }
    if (!frame) frame = wholeTextureFrame(FenmoConfig::getDefaultEmptyPic());
    return frame;
}

} // namespace fenmo2d
