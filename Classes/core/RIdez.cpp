/*
 * Collects independent helpers over the engine's settings, clock, labels, nodes, buttons and
 * caches. Most hold no state of their own; the exception is the stored frame rate, which Pause and
 * Resume compare and update so that an unchanged rate does not reach the director. The two
 * clipping functions share one builder and one routine for moving a node, and preloadResources
 * loads each line of a list according to resourceKind.
 */
#include "RIdez.h"

#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "2d/ClippingRectangleNode.h"
#include "2d/Label.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "GetText.h"
#include "QS.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "extension/ControlButton.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

using namespace fenmo2d;
using fenmo2d::extension::Control;
using fenmo2d::extension::ControlButton;

namespace {

// The order must match the ranges in orv62num, where '0' is 0, 'A' is 10 and 'a' is 36; otherwise
// the two conversions stop being inverses.
constexpr const char* kBase62Digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kBase62Count = 62;

// Prints bits high down to low, both within 0 to 31 so that the shift is valid. A group of 0 means
// no breaks, and the test for it also keeps the remainder from dividing by zero. The bit > low
// test avoids an empty line when a group ends on the last bit: 0x00F0 over 16 bits in groups of 8
// prints "00000000", then "11110000".
void printBits(unsigned int v, int high, int low, int group)
{
    int written = 0;
    for (int bit = high; bit >= low; --bit) {
        std::fputc((v >> bit) & 1u ? '1' : '0', stdout);
        if (group > 0 && ++written % group == 0 && bit > low) std::fputc('\n', stdout);
    }
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A clipping node of the node's size where the node stands, or null (logged).
ClippingRectangleNode* clipNodeInPlaceOf(Node* node)
{
    if (!node || !node->getParent()) {
        log("RIdez: a clipping node needs a node with a parent");
        return nullptr;
    }
    const Size size = node->getContentSize();
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0.f, 0.f, size.width, size.height));
    if (!clip) return nullptr;
    clip->setClippingEnabled(true);
    clip->setContentSize(size);
    clip->setAnchorPoint(node->getAnchorPoint());
    clip->setPosition(node->getPosition());
    // One z-order above the node, so the clip is drawn over it as a sibling.
    node->getParent()->addChild(clip, node->getLocalZOrder() + 1);
    return clip;
}

// Moves child under the clipping node; its actions and schedules stop.
void moveInto(ClippingRectangleNode* clip, Node* child)
{
    // Removal drops the old parent's reference, which may be the last one; the extra reference
    // keeps the child alive until the clip holds it.
    child->retain();
    child->removeFromParentAndCleanup(true);
    clip->addChild(child);
    child->release();
}

} // namespace

// The rate last set through Pause or Resume, not read back from the director, so an interval
// changed elsewhere goes unnoticed here.
int RIdez::s_frameRate = RIdez::kInitialFrameRate;

std::string RIdez::iVec3::des() const
{
    return "{x:" + std::to_string(x) + ",y:" + std::to_string(y) + ",z:" + std::to_string(z) + "}";
}

// atoi reads leading digits and ignores the rest: "12ab" gives 12, and text without a leading
// number gives 0.
int RIdez::string2Int(const std::string& text)
{
    return std::atoi(text.c_str());
}

int RIdez::utf8ToInt(const char* text)
{
    return text ? std::atoi(text) : 0;
}

void RIdez::setInt(const std::string& key, int value)
{
    UserDefault::getInstance()->setIntegerForKey(key, value);
}

int RIdez::getInt(const std::string& key)
{
    return UserDefault::getInstance()->getIntegerForKey(key, 0);
}

int RIdez::getInt(const std::string& key, int defaultValue)
{
    return UserDefault::getInstance()->getIntegerForKey(key, defaultValue);
}

std::string RIdez::getString(const std::string& key, const std::string& defaultValue)
{
    return UserDefault::getInstance()->getStringForKey(key, defaultValue);
}

void RIdez::setString(const std::string& key, const std::string& value)
{
    UserDefault::getInstance()->setStringForKey(key, value);
}

double RIdez::millisecondNow()
{
    struct timeval now = {};
    Clock::getTimeOfDay(&now);
    // The integer division drops the part below a millisecond: 12 s and 345678 us give 12345.
    // Seconds are converted to double first, so the multiplication cannot overflow an integer.
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_usec / 1000);
}

void RIdez::setLabelString(Label* label, const std::string& key)
{
    if (!label) {
        log("the label is nullptr!! check it!!!!");
        return;
    }
    label->setString(GetText::Shared()->getStr(key));
}

void RIdez::setLabelString(Label* label, const std::string& key, const Size& box)
{
    setLabelString(label, key);
    if (!label) return;
    const Size size = label->getContentSize();
    // An empty text can have no size; returning here avoids dividing by zero and leaves the
    // label's scale as it was.
    if (size.width <= 0.f || size.height <= 0.f) return;
    // A 200 x 40 label in a 100 x 40 box gets min(0.5, 1, 1) = 0.5. The 1.0 keeps small labels
    // from being enlarged.
    const float scale = std::min({box.width / size.width, box.height / size.height, 1.0f});
    label->setScale(scale);
}

int RIdez::orv62num(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 36;
    return -1;
}

char RIdez::orv62char(int n)
{
    if (n < 0 || n >= kBase62Count) {
        logError("============error======{num = %d}====", n);
        return '\0';
    }
    return kBase62Digits[n];
}

bool RIdez::pointInNode(const Vec2& p, Node* node)
{
    if (!node) return false;
    const Size size = node->getContentSize();
    return p.x > 0.f && p.x < size.width * node->getScaleX() && p.y > 0.f &&
           p.y < size.height * node->getScaleY();
}

Vec2 RIdez::worldPos(Node* node)
{
    if (!node) return Vec2();
    Node* parent = node->getParent();
    // A node's position is expressed in its parent's space, so the parent does the conversion, not
    // the node.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void RIdez::addChildUseWorldSpace(Node* parent, Node* node)
{
    if (!parent || !node) {
        log("RIdez: addChildUseWorldSpace needs a parent and a node");
        return;
    }
    // Must be computed before the node is detached, because worldPos needs the old parent.
    const Vec2 position = parent->convertToNodeSpace(worldPos(node));
    node->retain();
    node->removeFromParentAndCleanup(true);
    parent->addChild(node);
    node->setPosition(position);
    node->release();
}

// The y axis points up here. The codes 5 to 7 need an exact zero on one axis: from (0,0) to (3,0)
// is 5, while (3,-2) gives 4.
int RIdez::getQuadrant(const Vec2& from, const Vec2& to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dx > 0.f) return dy > 0.f ? 1 : (dy == 0.f ? 5 : 4);
    if (dx == 0.f) return dy > 0.f ? 6 : 8;
    return dy > 0.f ? 2 : (dy == 0.f ? 7 : 3);
}

void RIdez::Pause(int fps)
{
    if (fps <= 0) {
        logWarning("RIdez: frame rate %d ignored", fps);
        return;
    }
    // With the initial stored rate of 40, a first Pause(40) leaves the director untouched.
    if (fps == s_frameRate) return;
    s_frameRate = fps;
    Director::getInstance()->setAnimationInterval(1.0f / static_cast<float>(fps));
}

// Returns to the fixed kResumeFrameRate, not to the rate in force before Pause. The 0.02 below is
// 1/50 and has to change together with that constant.
void RIdez::Resume()
{
    if (s_frameRate == kResumeFrameRate) return;
    s_frameRate = kResumeFrameRate;
    Director::getInstance()->setAnimationInterval(0.02f);
}

int RIdez::dayInYear()
{
    return Clock::localTime(Clock::time()).tm_yday;
}

int RIdez::dayInWeek()
{
    return Clock::localTime(Clock::time()).tm_wday;
}

ClippingRectangleNode* RIdez::createClipNode(Node* node)
{
    ClippingRectangleNode* clip = clipNodeInPlaceOf(node);
    // Only the first child moves; the node itself stays where it is beside the clip, and a node
    // without children gets an empty clip.
    if (clip && !node->getChildren().empty()) moveInto(clip, node->getChildren().at(0));
    return clip;
}

ClippingRectangleNode* RIdez::createClipNodeWithCell(Node* node)
{
    ClippingRectangleNode* clip = clipNodeInPlaceOf(node);
    if (!clip) return nullptr;
    // The clip has to be built first, since it takes its parent and position from the node before
    // the node moves.
    moveInto(clip, node);
    const Size size = clip->getContentSize();
    // setPosition places the anchor point, so the node lines up with the clip when its anchor is
    // its middle.
    node->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    return clip;
}

RIdez::BezierConfig RIdez::CommBezier(const Vec2& from, const Vec2& to, float near)
{
    BezierConfig config;
    config.endPosition = to;
    config.controlPointCount = 2;
    // Both control points are the ends shifted by the path vector turned 90 degrees left. From
    // (0,0) to (10,0) they are (0,10) and (10,10); if near exceeds 10, the first is pushed half as
    // far again, to (0,15).
    Vec2 c1(from.x - (to.y - from.y), from.y + (to.x - from.x));
    if (from.distance(to) < near) c1 += (c1 - from) * 0.5f;
    config.controlPoints[0] = c1;
    config.controlPoints[1] = Vec2(to.x + (from.y - to.y), to.y - (from.x - to.x));
    return config;
}

void RIdez::setButtonAllStateToSpriteFrame(ControlButton* button, const char* name)
{
    if (!button || !name) {
        log("RIdez: setButtonAllStateToSpriteFrame needs a button and a name");
        return;
    }
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("spriteframe is nullptr {name = %s}", name);
        // The name is now tried as a picture file, and the whole texture becomes the frame. If
        // that fails too, the button keeps its present skin.
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(name);
        if (!texture) return;
        const Size size = texture->getContentSize();
        frame = SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height));
        if (!frame) return;
    }
    for (Control::State state : {Control::State::SELECTED, Control::State::NORMAL, Control::State::DISABLED,
                                 Control::State::HIGH_LIGHTED})
        button->setBackgroundSpriteFrameForState(frame, state);
}

void RIdez::setButtonAllStateToTitle(ControlButton* button, const char* text)
{
    if (!button || !text) {
        log("RIdez: setButtonAllStateToTitle needs a button and a text");
        return;
    }
    for (Control::State state : {Control::State::NORMAL, Control::State::DISABLED,
                                 Control::State::HIGH_LIGHTED, Control::State::SELECTED})
        button->setTitleForState(text, state);
}

RIdez::ResourceKind RIdez::resourceKind(const std::string& line)
{
    // Tested before ".mp3", which a music line also contains; in the other order music would load
    // as an effect.
    if (line.find(".mp3#") != std::string::npos) return ResourceKind::Music;
    if (line.find(".mp3") != std::string::npos) return ResourceKind::Effect;
    if (line.find(".plist") != std::string::npos) return ResourceKind::SpriteSheet;
    if (line.find(".png") != std::string::npos) return ResourceKind::Texture;
    return ResourceKind::Unknown;
}

void RIdez::preloadResources(const std::string& listFile)
{
    std::vector<std::string> lines;
    QS::split(FileUtils::getInstance()->getStringFromFile(listFile), "\n", lines);
    // An empty line, such as the one split yields after a final line end, is Unknown: it is logged
    // and the loop goes on.
    for (const std::string& line : lines) {
        switch (resourceKind(line)) {
        case ResourceKind::Music:
            // Drops the last character, so the '#' must end the line: "bgm.mp3#" loads "bgm.mp3".
            SimpleAudioEngine::getInstance()->preloadBackgroundMusic(line.substr(0, line.size() - 1));
            break;
        case ResourceKind::Effect:
            SimpleAudioEngine::getInstance()->preloadEffect(line);
            break;
        case ResourceKind::SpriteSheet:
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(line);
            break;
        case ResourceKind::Texture:
            Director::getInstance()->getTextureCache()->addImage(line);
            break;
        case ResourceKind::Unknown:
            logError("有错误了,查看查看你的资源配置表吧!!!!!");
            break;
        }
    }
}

void RIdez::printBinary_32(unsigned int v)
{
    printBits(v, 31, 0, 0);
}

void RIdez::printBinary_16(unsigned short v, int group)
{
    printBits(v, 15, 0, group);
}

void RIdez::printBinary_16(unsigned short v, int high, int low)
{
    // The bounds are clamped to the 16 bits of the value. For 0x00F0, high 7 and low 4 print
    // "1111"; a high below low prints just the line end.
    printBits(v, std::min(high, 15), std::max(low, 0), 0);
}
