#pragma once

#include <string>

#include "math/Geometry.h"
#include "math/Vec2.h"

namespace fenmo2d {
class ClippingRectangleNode;
class Label;
class Node;
namespace extension {
class ControlButton;
}
} // namespace fenmo2d

// The toolkit's static helpers: settings shortcuts, time, base-62 digits,
// geometry, clipping, button skins, resource preloading and bit printing.
// Main thread only.
class RIdez
{
  public:
    // The frame rate RIdez::Pause/Resume assume before their first call.
    static constexpr int kInitialFrameRate = 40;
    // The rate Resume returns to.
    static constexpr int kResumeFrameRate = 50;
    // Control points a Bezier configuration holds.
    static constexpr int kMaxBezierControlPoints = 4;

    // Three ints (unset by the default constructor).
    struct iVec3
    {
        int x, y, z;

        iVec3() {}
        iVec3(int xx, int yy, int zz) : x(xx), y(yy), z(zz) {}

        iVec3 up() const { return {x, y, z + 1}; }
        iVec3 down() const { return {x, y, z - 1}; }
        iVec3 left() const { return {x - 1, y, z}; }
        iVec3 right() const { return {x + 1, y, z}; }
        iVec3 front() const { return {x, y + 1, z}; }
        iVec3 back() const { return {x, y - 1, z}; }
        // "{x:1,y:2,z:3}".
        std::string des() const;
    };

    // An end point with up to kMaxBezierControlPoints control points; unused ones are zero.
    struct BezierConfig
    {
        fenmo2d::Vec2 endPosition;
        int controlPointCount = 0;
        fenmo2d::Vec2 controlPoints[kMaxBezierControlPoints];
    };

    // How preloadResources treats one line of a resource list.
    enum class ResourceKind
    {
        Music,       // ".mp3#": background music, the '#' dropped
        Effect,      // ".mp3"
        SpriteSheet, // ".plist"
        Texture,     // ".png"
        Unknown
    };

    static int string2Int(const std::string& text);
    static int utf8ToInt(const char* text);

    // The engine's settings store; nothing is flushed here.
    static void setInt(const std::string& key, int value);
    static int getInt(const std::string& key);
    static int getInt(const std::string& key, int defaultValue);
    static std::string getString(const std::string& key, const std::string& defaultValue);
    static void setString(const std::string& key, const std::string& value);

    // Milliseconds since the epoch (seconds x 1000 + microseconds / 1000).
    static double millisecondNow();

    // Sets the label's text to GetText's text for the key.
    static void setLabelString(fenmo2d::Label* label, const std::string& key);
    // The same, then scales the label down (never up) to fit the box.
    static void setLabelString(fenmo2d::Label* label, const std::string& key, const fenmo2d::Size& box);

    // Base-62 digit value of '0'-'9', 'A'-'Z', 'a'-'z'; -1 for any other character.
    static int orv62num(char c);
    // The n-th base-62 digit; '\0' (logged) outside 0 to 61.
    static char orv62char(int n);

    // Whether p (in the node's own coordinates) lies strictly inside the node's scaled size.
    static bool pointInNode(const fenmo2d::Vec2& p, fenmo2d::Node* node);
    // The node's position in world coordinates (its own position without a parent).
    static fenmo2d::Vec2 worldPos(fenmo2d::Node* node);
    // Moves node under parent keeping its world position; its actions and schedules stop.
    static void addChildUseWorldSpace(fenmo2d::Node* parent, fenmo2d::Node* node);

    // Direction code from `from` to `to`: 1 up-right, 2 up-left, 3 down-left,
    // 4 down-right, 5 right, 6 up, 7 left, 8 down or no move.
    static int getQuadrant(const fenmo2d::Vec2& from, const fenmo2d::Vec2& to);

    // Sets the frame interval to 1/fps when fps differs from the stored rate.
    static void Pause(int fps);
    // Back to kResumeFrameRate (0.02 s) when the stored rate differs.
    static void Resume();
    static int currentFrameRate() { return s_frameRate; }

    // Local day of the year (0 to 365) and of the week (0 is Sunday).
    static int dayInYear();
    static int dayInWeek();

    // A clipping node of the node's size in the node's place (parent, anchor,
    // position, z-order + 1) holding the node's first child; null (logged)
    // without a node or a parent.
    static fenmo2d::ClippingRectangleNode* createClipNode(fenmo2d::Node* node);
    // The same clipping node, holding the node itself at its centre.
    static fenmo2d::ClippingRectangleNode* createClipNodeWithCell(fenmo2d::Node* node);

    // Two control points that bow the path from `from` to `to` to its left; a
    // path shorter than `near` bows further.
    static BezierConfig CommBezier(const fenmo2d::Vec2& from, const fenmo2d::Vec2& to, float near);

    // Skins every state of the button with the named sprite frame (or, when the
    // frame is not cached, the whole picture of that name).
    static void setButtonAllStateToSpriteFrame(fenmo2d::extension::ControlButton* button, const char* name);
    static void setButtonAllStateToTitle(fenmo2d::extension::ControlButton* button, const char* text);

    static ResourceKind resourceKind(const std::string& line);
    // Preloads every line of the list file by its kind; unknown lines are logged.
    static void preloadResources(const std::string& listFile);

    // Bits to standard output, highest first, then a line end.
    static void printBinary_32(unsigned int v);
    // A line end after every `group` bits.
    static void printBinary_16(unsigned short v, int group);
    // Bits high down to low.
    static void printBinary_16(unsigned short v, int high, int low);

  private:
    static int s_frameRate;
};
