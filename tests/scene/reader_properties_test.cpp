// Property types: each type's parse from the member it reads and from another
// member, the default handlers of plain nodes and layers, unit conversions,
// and sprite-frame lookups.

#include "reader_support.h"

#include <functional>

#include "2d/Menu.h"
#include "2d/SpriteFrameCache.h"
#include "base/FenmoConfig.h"

using namespace reader_test;
using fenmo2d::Node;
using fenmo2d::Size;
using fenmo2d::Vec2;
using scenova::SNVReader;
using ValueFill = std::function<void(SceneBuilder&, ScenovaInfo::Value*)>;

namespace {

// Reads small scenes built in memory and checks what each property type delivers. parseOne sends
// one value to a recording "Rec" root and returns the recorded text, while readPlain sends it to a
// real node or layer whose getters are then checked. The ValueFill helpers each write one member
// of the stored value, so a case can pair a type with the member it reads or with a foreign one.
// Unit conversions are also called directly, without a reader. The config switches and the
// resolution scale are static, so they are put back after use.
std::string spritesDir()
{
    return std::string(PLUMORA_TEST_DATA) + "/sprites";
}

class ReaderPropertiesTest : public ReaderTest
{
  protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // Lets bare names such as "pattern.png" or "sheet_format2.plist" be found among the test
        // pictures.
        fenmo2d::FileUtils::getInstance()->addSearchPath(spritesDir(), true);
    }
    void TearDown() override
    {
        // Both settings are static and are changed by SpriteFrameLookups; left as they are, they
        // would alter the frame lookups of later tests.
        fenmo2d::FenmoConfig::setIgnoreCCBPath(false);
        fenmo2d::FenmoConfig::setDefaultEmptyPic("");
        ReaderTest::TearDown();
    }

    // Reads a "Rec" root with one property and returns what its handler received.
    std::vector<std::string> parseOne(int type, const ValueFill& fill, const std::string& rootPath = "")
    {
        SceneBuilder scene;
        ScenovaInfo::Property* property = scene.property(scene.root("Rec"), "p", type);
        // With an empty fill the property's value is not even created, which is how the tests
        // cover a property without a value.
        if (fill) fill(scene, property->mutable_value());
        // Tests call this many times, so old entries must go or the result would hold earlier
        // reads as well.
        recorder->records.clear();
        // A new reader for each call starts with no remembered sprite sheets; SpriteFrameLookups
        // depends on this when it empties the cache and expects the same sheet to be loaded again.
        SNVReader* reader = makeReader(nullptr);
        reader->setSNVRootPath(rootPath);
        // The size is the root's container, from which the expected positions and sizes are
        // computed: a right-hand inset of 20 gives 640 - 20 = 620.
        reader->readNodeGraphFromData(toData(scene.bytes()), nullptr, Size(640.f, 1136.f));
        reader->release();
        return recorder->records;
    }

    // Reads a plain node with one property.
    Node* readPlain(const std::string& className, int type, const std::string& name, const ValueFill& fill)
    {
        SceneBuilder scene;
        ScenovaInfo::Property* property = scene.property(scene.root(className), name, type);
        // Unlike in parseOne, fill must not be empty here: calling an empty std::function throws.
        fill(scene, property->mutable_value());
        return readBytes(scene.bytes());
    }
};

ValueFill intValue(int v)
{
    return [v](SceneBuilder&, ScenovaInfo::Value* value) { value->set_intvalue(v); };
}
ValueFill floatValue(float v)
{
    return [v](SceneBuilder&, ScenovaInfo::Value* value) { value->set_floatvalue(v); };
}
ValueFill boolValue(bool v)
{
    return [v](SceneBuilder&, ScenovaInfo::Value* value) { value->set_boolvalue(v); };
}
ValueFill vec2(float x, float y)
{
    return [x, y](SceneBuilder&, ScenovaInfo::Value* value) {
        value->mutable_vec2()->set_x(x);
        value->mutable_vec2()->set_y(y);
    };
}
// Strings are stored as the number scene.str returns, so they sit in intValue. That is why the
// wrong-member cases of the text types below use a float, vec2, bool or frame: an integer would
// count as a string reference.
ValueFill text(const std::string& s)
{
    return [s](SceneBuilder& scene, ScenovaInfo::Value* value) { value->set_intvalue(scene.str(s)); };
}
// Sheet and frame are both written even when empty, so "no sheet" means an empty string here and
// not an unset field.
ValueFill frame(const std::string& sheet, const std::string& name)
{
    return [sheet, name](SceneBuilder& scene, ScenovaInfo::Value* value) {
        value->mutable_spriteframe()->set_sheet(scene.str(sheet));
        value->mutable_spriteframe()->set_frame(scene.str(name));
    };
}

TEST_F(ReaderPropertiesTest, EachTypeParsesItsMemberAndDefaultsOnAnother)
{
    // "right" fills the member the type reads and "wrong" fills another one. Nothing is converted
    // between members: an integer 45 stored for a degrees property reads as 0, not 45. "defaulted"
    // is also the result expected when there is no value at all.
    struct Case
    {
        int type;
        ValueFill right;
        std::string parsed;
        ValueFill wrong;
        std::string defaulted;
    };
    // Measured from the top right corner of 640 x 1136: x = 640 - 10 = 630 and y = 1136 - 20 =
    // 1116.
    const ValueFill position = [](SceneBuilder&, ScenovaInfo::Value* v) {
        v->mutable_position()->set_x(10);
        v->mutable_position()->set_y(20);
        v->mutable_position()->set_corner(SNVReader::POSITION_REFERENCE_CORNER_TOP_RIGHT);
    };
    // Only the width has a unit, an inset: 640 - 20 = 620. The height unit stays unset and reads
    // as points, so 30 remains 30.
    const ValueFill size = [](SceneBuilder&, ScenovaInfo::Value* v) {
        v->mutable_size()->set_width(20);
        v->mutable_size()->set_height(30);
        v->mutable_size()->set_widthunit(SNVReader::SIZE_UNIT_INSET_POINTS);
    };
    // Channels are cut to one byte: 300 becomes 300 - 256 = 44 and -1 becomes 255. The byte type
    // turns 300 into 44 in the same way.
    const ValueFill color3 = [](SceneBuilder&, ScenovaInfo::Value* v) {
        v->mutable_color3()->set_r(300);
        v->mutable_color3()->set_g(20);
        v->mutable_color3()->set_b(-1);
    };
    // The green and blue variances stay unset on purpose and must come out as 0 between 0.1 and
    // 0.5.
    const ValueFill color4 = [](SceneBuilder&, ScenovaInfo::Value* v) {
        ScenovaInfo::Color4FVar* c = v->mutable_color4fvar();
        c->set_r(1);
        c->set_g(0.5f);
        c->set_b(0.25f);
        c->set_a(1);
        c->set_rvar(0.1f);
        c->set_avar(0.5f);
    };
    // Only x is set, so the expected text shows a dash for y.
    const ValueFill flip = [](SceneBuilder&, ScenovaInfo::Value* v) { v->mutable_flip()->set_flipx(true); };
    const ValueFill blend = [](SceneBuilder&, ScenovaInfo::Value* v) {
        v->mutable_mode()->set_src(770);
        v->mutable_mode()->set_dst(771);
    };
    const ValueFill skel = [](SceneBuilder& scene, ScenovaInfo::Value* v) {
        v->mutable_skelframe()->set_animation(scene.str("spin"));
        v->mutable_skelframe()->set_progress(0.5f);
        v->mutable_skelframe()->set_loop(true);
    };
    const ValueFill subFile = text("reader_subfile_inner.ccbi");
    // Selects the right member but names no callback, so the handler runs with no block, just as
    // it does for the wrong member.
    const ValueFill block = [](SceneBuilder&, ScenovaInfo::Value* v) { v->mutable_block(); };

    // pattern.png is an 8 x 4 picture.
    const Case cases[] = {
        {SNVReader::PROPERTY_TYPE_POSITION, position, "p 630,1116", intValue(5), "p 0,0"},
        {SNVReader::PROPERTY_TYPE_SIZE, size, "p 620,30", vec2(1, 2), "p 0,0"},
        {SNVReader::PROPERTY_TYPE_POINT, vec2(0.5f, 0.25f), "p 0.5,0.25", floatValue(1), "p 0,0"},
        {SNVReader::PROPERTY_TYPE_POINT_LOCK, vec2(1, 2), "p 1,2", intValue(1), "p 0,0"},
        {SNVReader::PROPERTY_TYPE_SCALE_LOCK, vec2(2, 3), "p 2,3", floatValue(2), "p 0,0"},
        {SNVReader::PROPERTY_TYPE_DEGREES, floatValue(45), "p 45", intValue(45), "p 0"},
        {SNVReader::PROPERTY_TYPE_INTEGER, intValue(-7), "p int -7", floatValue(7), "p int 0"},
        {SNVReader::PROPERTY_TYPE_FLOAT, floatValue(2.5f), "p 2.5", boolValue(true), "p 0"},
        {SNVReader::PROPERTY_TYPE_FLOAT_VAR, vec2(3, 0.5f), "p 3,0.5", intValue(3), "p 0,0"},
        {SNVReader::PROPERTY_TYPE_CHECK, boolValue(true), "p true", intValue(1), "p false"},
        {SNVReader::PROPERTY_TYPE_SPRITE_FRAME, frame("", "pattern.png"), "p frame 8,4", intValue(1),
         "p no frame"},
        {SNVReader::PROPERTY_TYPE_TEXTURE, text("pattern.png"), "p frame 8,4", frame("", "pattern.png"),
         "p no texture"},
        {SNVReader::PROPERTY_TYPE_BYTE, intValue(300), "p byte 44", floatValue(3), "p byte 0"},
        {SNVReader::PROPERTY_TYPE_COLOR3, color3, "p rgb 44 20 255", intValue(1), "p rgb 0 0 0"},
        {SNVReader::PROPERTY_TYPE_COLOR4F_VAR, color4, "p rgba 1 0.5 0.25 1 var 0.1 0 0 0.5", color3,
         "p rgba 0 0 0 0 var 0 0 0 0"},
        {SNVReader::PROPERTY_TYPE_FLIP, flip, "p flip x-", boolValue(true), "p flip --"},
        {SNVReader::PROPERTY_TYPE_BLENDMODE, blend, "p blend 770 771", intValue(770), "p blend 0 0"},
        {SNVReader::PROPERTY_TYPE_FNT_FILE, text("fonts/a.fnt"), "p fnt 'fonts/a.fnt'", floatValue(1),
         "p fnt ''"},
        {SNVReader::PROPERTY_TYPE_TEXT, text("Hello"), "p text 'Hello'", vec2(1, 1), "p text ''"},
        {SNVReader::PROPERTY_TYPE_FONT_TTF, text("Arial"), "p ttf 'Arial'", boolValue(true), "p ttf ''"},
        {SNVReader::PROPERTY_TYPE_INTEGER_LABELED, intValue(2), "p labeled 2", floatValue(2), "p labeled 0"},
        {SNVReader::PROPERTY_TYPE_BLOCK, block, "p no block", intValue(1), "p no block"},
        {SNVReader::PROPERTY_TYPE_ANIMATION, intValue(3), "p int 3", floatValue(3), "p int 0"},
        {SNVReader::PROPERTY_TYPE_SNV_FILE, subFile, "p file node", floatValue(1), "p no file node"},
        {SNVReader::PROPERTY_TYPE_STRING, text("x y"), "p string 'x y'", floatValue(1), "p string ''"},
        {SNVReader::PROPERTY_TYPE_FLOAT_SCALE, floatValue(1.5f), "p 1.5", intValue(1), "p 0"},
        {SNVReader::PROPERTY_TYPE_FLOAT_XY, vec2(1, 2), "p 1,2", floatValue(1), "p 0,0"},
        {SNVReader::PROPERTY_TYPE_SKEL_FRAME, skel, "p skelframe 'spin' 0.5 loop", intValue(1),
         "p skelframe '' 0 once"},
        {SNVReader::PROPERTY_TYPE_SPINE_SKEL, text("hero.json"), "p skel 'hero.json'", floatValue(1),
         "p skel ''"},
        {SNVReader::PROPERTY_TYPE_SPINE_ATLAS, text("hero.atlas"), "p atlas 'hero.atlas'", floatValue(1),
         "p atlas ''"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        // Comparing with a one-element vector checks the count as well as the text: the handler
        // must run exactly once.
        EXPECT_EQ(parseOne(c.type, c.right), std::vector<std::string>{c.parsed}) << "type " << c.type;
        EXPECT_EQ(parseOne(c.type, c.wrong), std::vector<std::string>{c.defaulted}) << "type " << c.type;
        // A property with no value still reaches its handler, with the same default as a foreign
        // member gives.
        EXPECT_EQ(parseOne(c.type, nullptr), std::vector<std::string>{c.defaulted}) << "type " << c.type;
    }
}

TEST_F(ReaderPropertiesTest, FontFilesGetTheRootPath)
{
    EXPECT_EQ(parseOne(SNVReader::PROPERTY_TYPE_FNT_FILE, text("a.fnt"), "res/"),
              std::vector<std::string>{"p fnt 'res/a.fnt'"});
    // The same string in a text property stays untouched, so the prefix depends on the property
    // type and not on the ".fnt" ending.
    EXPECT_EQ(parseOne(SNVReader::PROPERTY_TYPE_TEXT, text("a.fnt"), "res/"),
              std::vector<std::string>{"p text 'a.fnt'"});
}

TEST_F(ReaderPropertiesTest, LastOneofMemberCounts)
{
    // intValue followed by vec2 in one Value: only the vec2 is read.
    const ValueFill both = [](SceneBuilder&, ScenovaInfo::Value* v) {
        // Setting vec2 afterwards switches the oneof and discards this 5, so the integer read
        // gives 0. The y that is never set reads as 0 in the point.
        v->set_intvalue(5);
        v->mutable_vec2()->set_x(7);
    };
    EXPECT_EQ(parseOne(SNVReader::PROPERTY_TYPE_POINT, both), std::vector<std::string>{"p 7,0"});
    EXPECT_EQ(parseOne(SNVReader::PROPERTY_TYPE_INTEGER, both), std::vector<std::string>{"p int 0"});
}

TEST_F(ReaderPropertiesTest, BlockControlWithoutCallbackReachesNoHandler)
{
    // Name and target are both given, but nothing resolves "onPress". A plain block property would
    // still call its handler and record "no block"; a control block is dropped before any handler.
    const ValueFill control = [](SceneBuilder& scene, ScenovaInfo::Value* v) {
        v->mutable_block_control()->set_selector(scene.str("onPress"));
        v->mutable_block_control()->set_targettype(SNVReader::TARGET_TYPE_DOCUMENT_ROOT);
    };
    EXPECT_TRUE(parseOne(SNVReader::PROPERTY_TYPE_BLOCK_CONTROL, control).empty());
    EXPECT_TRUE(parseOne(SNVReader::PROPERTY_TYPE_BLOCK_CONTROL, intValue(1)).empty());
}

TEST_F(ReaderPropertiesTest, TypesOutsideTheTableAreLoggedAndSkipped)
{
    for (int type : {31, 1000, -1}) {
        LogCapture log;
        // The stored value is a valid float, so the type alone causes the skip. A negative type
        // must appear with its sign in the log line.
        EXPECT_TRUE(parseOne(type, floatValue(2.5f)).empty()) << type;
        EXPECT_TRUE(log.contains("Unexpected property type: '" + std::to_string(type) + "'!")) << type;
    }
}

TEST_F(ReaderPropertiesTest, PlainNodeHandlers)
{
    struct Case
    {
        int type;
        const char* name;
        ValueFill fill;
        std::function<bool(Node*)> applied;
    };
    // Each entry uses a name and type the plain node accepts, with values that differ per axis or
    // channel so that a mix-up shows. rotationX and rotationY must each leave the other axis at 0,
    // and the opacity 256 + 128 = 384 is cut to one byte, 128.
    const Case cases[] = {
        {SNVReader::PROPERTY_TYPE_POINT, "anchorPoint", vec2(0.5f, 1),
         [](Node* n) { return n->getAnchorPoint() == Vec2(0.5f, 1.f); }},
        {SNVReader::PROPERTY_TYPE_SCALE_LOCK, "scale", vec2(2, 3),
         [](Node* n) { return n->getScaleX() == 2.f && n->getScaleY() == 3.f; }},
        {SNVReader::PROPERTY_TYPE_DEGREES, "rotation", floatValue(30),
         [](Node* n) { return n->getRotation() == 30.f; }},
        {SNVReader::PROPERTY_TYPE_DEGREES, "rotationX", floatValue(10),
         [](Node* n) { return n->getRotationSkewX() == 10.f && n->getRotationSkewY() == 0.f; }},
        {SNVReader::PROPERTY_TYPE_DEGREES, "rotationY", floatValue(20),
         [](Node* n) { return n->getRotationSkewY() == 20.f && n->getRotationSkewX() == 0.f; }},
        {SNVReader::PROPERTY_TYPE_FLOAT_XY, "skew", vec2(5, 6),
         [](Node* n) { return n->getSkewX() == 5.f && n->getSkewY() == 6.f; }},
        {SNVReader::PROPERTY_TYPE_BYTE, "opacity", intValue(256 + 128),
         [](Node* n) { return n->getOpacity() == 128; }},
        {SNVReader::PROPERTY_TYPE_CHECK, "visible", boolValue(false),
         [](Node* n) { return !n->isVisible(); }},
        {SNVReader::PROPERTY_TYPE_CHECK, "ignoreAnchorPointForPosition", boolValue(true),
         [](Node* n) { return n->isIgnoreAnchorPointForPosition(); }},
        {SNVReader::PROPERTY_TYPE_CHECK, "cascadeColorEnabled", boolValue(true),
         [](Node* n) { return n->isCascadeColorEnabled(); }},
        {SNVReader::PROPERTY_TYPE_INTEGER, "tag", intValue(12), [](Node* n) { return n->getTag() == 12; }},
        {SNVReader::PROPERTY_TYPE_COLOR3, "color",
         [](SceneBuilder&, ScenovaInfo::Value* v) { v->mutable_color3()->set_g(200); },
         [](Node* n) { return n->getColor() == fenmo2d::Color3B(0, 200, 0); }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Node* node = readPlain("CCNode", c.type, c.name, c.fill);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_TRUE(c.applied(node)) << c.name;
        // A silent log proves that the name was recognised and did not end as an unexpected
        // property. The streamed front() is evaluated only when the check fails, so an empty log
        // is no problem.
        EXPECT_TRUE(log.lines.empty()) << c.name << ": " << log.lines.front();
    }
}

TEST_F(ReaderPropertiesTest, NamesThePlainNodeDoesNotKnowAreLogged)
{
    struct Case
    {
        int type;
        const char* name;
    };
    // A handler is chosen by type first and then by name: "anchorPoint" is accepted as a point and
    // "scale" as a locked scale in the test above, yet both are unknown under the types used here.
    const Case cases[] = {
        {SNVReader::PROPERTY_TYPE_POSITION, "where"},
        {SNVReader::PROPERTY_TYPE_POINT_LOCK, "anchorPoint"},
        {SNVReader::PROPERTY_TYPE_FLOAT_SCALE, "scale"},
        {SNVReader::PROPERTY_TYPE_SPRITE_FRAME, "displayFrame"},
        {SNVReader::PROPERTY_TYPE_TEXT, "string"},
        {SNVReader::PROPERTY_TYPE_BLOCK, "block"},
        {SNVReader::PROPERTY_TYPE_BYTE, "alpha"},
        {SNVReader::PROPERTY_TYPE_SKEL_FRAME, "frame"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The integer 0 is a foreign member for several of these types; the name must be reported
        // regardless of whether the value could be read.
        Node* node = readPlain("CCNode", c.type, c.name, intValue(0));
        // An unknown property costs only itself: the node is still built and returned.
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(log.contains(std::string("Unexpected property: '") + c.name + "'!")) << c.name;
    }
}

TEST_F(ReaderPropertiesTest, LayerSwitches)
{
    LogCapture log;
    auto* touch = dynamic_cast<fenmo2d::Layer*>(
        readPlain("CCLayer", SNVReader::PROPERTY_TYPE_CHECK, "isTouchEnabled", boolValue(true)));
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(touch->isTouchEnabled());
    auto* accel = dynamic_cast<fenmo2d::Layer*>(
        readPlain("CCLayer", SNVReader::PROPERTY_TYPE_CHECK, "isAccelerometerEnabled", boolValue(true)));
    ASSERT_NE(accel, nullptr);
    EXPECT_TRUE(accel->isAccelerometerEnabled());
    // For the mouse and keyboard switches only the silent log below is checked: the names must be
    // known to the layer.
    readPlain("CCLayer", SNVReader::PROPERTY_TYPE_CHECK, "isMouseEnabled", boolValue(true));
    readPlain("CCLayer", SNVReader::PROPERTY_TYPE_CHECK, "isKeyboardEnabled", boolValue(true));
    // A name that belongs to every node must still work when the layer's own switches do not claim
    // it.
    auto* hidden = readPlain("CCLayer", SNVReader::PROPERTY_TYPE_CHECK, "visible", boolValue(false));
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
    // Checked before the menu is read, so it speaks only for the layer properties above.
    EXPECT_TRUE(log.lines.empty());

    Node* menu = readPlain("CCMenu", SNVReader::PROPERTY_TYPE_CHECK, "isTouchEnabled", boolValue(true));
    ASSERT_NE(dynamic_cast<fenmo2d::Menu*>(menu), nullptr);
    // The file gives no content size, and the menu must then end up with a zero one.
    EXPECT_EQ(menu->getContentSize(), Size(0.f, 0.f));
}

TEST_F(ReaderPropertiesTest, UnitConversions)
{
    const Size container(640.f, 1136.f);
    struct PositionCase
    {
        Vec2 stored;
        // Corner and units are plain integers, so values outside the enumerations can be tested
        // too.
        int corner, xUnit, yUnit;
        float uiScale;
        Vec2 expected;
    };
    // The container is 640 x 1136. A percentage is resolved before the corner applies: 25% of 640
    // is 160, and from the right edge 640 - 160 = 480. UI points are multiplied by the UI scale,
    // 10 * 2 = 20, and 50% of 1136 is 568. The unknown corner 9 acts like bottom left, while an
    // unknown unit (3 or -1) makes its axis 0.
    const PositionCase positions[] = {
        {{10, 20}, SNVReader::POSITION_REFERENCE_CORNER_BOTTOM_LEFT, 0, 0, 1, {10, 20}},
        {{10, 20}, SNVReader::POSITION_REFERENCE_CORNER_TOP_LEFT, 0, 0, 1, {10, 1116}},
        {{10, 20}, SNVReader::POSITION_REFERENCE_CORNER_TOP_RIGHT, 0, 0, 1, {630, 1116}},
        {{10, 20}, SNVReader::POSITION_REFERENCE_CORNER_BOTTOM_RIGHT, 0, 0, 1, {630, 20}},
        {{25, 20},
         SNVReader::POSITION_REFERENCE_CORNER_TOP_RIGHT,
         SNVReader::POSITION_UNIT_PERCENT,
         0,
         1,
         {480, 1116}},
        {{10, 50}, 0, SNVReader::POSITION_UNIT_UI_POINTS, SNVReader::POSITION_UNIT_PERCENT, 2, {20, 568}},
        {{10, 20}, 9, 0, 0, 1, {10, 20}},
        {{10, 20}, 0, 3, -1, 1, {0, 0}},
    };
    for (const PositionCase& c : positions)
        EXPECT_EQ(scenova::getAbsolutePosition(c.uiScale, c.stored, c.corner, c.xUnit, c.yUnit, container),
                  c.expected)
            << c.stored.x << "," << c.stored.y << " corner " << c.corner;

    struct SizeCase
    {
        Size stored;
        int widthUnit, heightUnit;
        float uiScale;
        Size expected;
    };
    // Insets are subtracted from the container, 640 - 20 = 620, and inset UI points are scaled
    // first: 1136 - 30 * 2 = 1076. The percentages give 640 * 0.5 = 320 and 1136 * 0.25 = 284. An
    // unknown unit gives 0.
    const SizeCase sizes[] = {
        {{20, 30}, SNVReader::SIZE_UNIT_POINTS, SNVReader::SIZE_UNIT_POINTS, 1, {20, 30}},
        {{20, 30}, SNVReader::SIZE_UNIT_INSET_POINTS, SNVReader::SIZE_UNIT_POINTS, 1, {620, 30}},
        {{50, 25}, SNVReader::SIZE_UNIT_PERCENT, SNVReader::SIZE_UNIT_PERCENT, 1, {320, 284}},
        {{20, 30}, SNVReader::SIZE_UNIT_UI_POINTS, SNVReader::SIZE_UNIT_INSET_UI_POINTS, 2, {40, 1076}},
        {{20, 30}, 5, -1, 1, {0, 0}},
    };
    for (const SizeCase& c : sizes)
        EXPECT_EQ(scenova::getAbsoluteSize(c.uiScale, c.stored, c.widthUnit, c.heightUnit, container),
                  c.expected)
            << c.stored.width << "x" << c.stored.height;

    // Points scale with the reader's resolution scale; percentages do not.
    SNVReader::setResolutionScale(2.f);
    // x is 10 * 2 = 20, while y stays at 50% of 1136 = 568.
    EXPECT_EQ(scenova::getAbsolutePosition(1.f, {10, 50}, 0, SNVReader::POSITION_UNIT_POINTS,
                                           SNVReader::POSITION_UNIT_PERCENT, container),
              Vec2(20, 568));
    // An inset scales before it is subtracted, 640 - 20 * 2 = 600. UI points take both factors, 30
    // * 1 * 2 = 60.
    EXPECT_EQ(scenova::getAbsoluteSize(1.f, {20, 30}, SNVReader::SIZE_UNIT_INSET_POINTS,
                                       SNVReader::SIZE_UNIT_UI_POINTS, container),
              Size(600, 60));
    // The scale is static and would double the points of every later read. The checks above are
    // EXPECTs, which do not leave the test, so a failure there still gets here.
    SNVReader::setResolutionScale(1.f);
}

TEST_F(ReaderPropertiesTest, PositionsAndSizesUseTheParentAsContainer)
{
    SceneBuilder scene;
    ScenovaInfo::Node* root = scene.root("CCNode");
    ScenovaInfo::Value* rootSize =
        scene.property(root, "contentSize", SNVReader::PROPERTY_TYPE_SIZE)->mutable_value();
    // Half of 640 x 1136 makes the root 320 x 568, a size clearly different from the read's own
    // container.
    rootSize->mutable_size()->set_width(50);
    rootSize->mutable_size()->set_height(50);
    rootSize->mutable_size()->set_widthunit(SNVReader::SIZE_UNIT_PERCENT);
    rootSize->mutable_size()->set_heightunit(SNVReader::SIZE_UNIT_PERCENT);
    ScenovaInfo::Node* child = root->add_children();
    child->set_classname(scene.str("CCNode"));
    ScenovaInfo::Value* pos =
        scene.property(child, "position", SNVReader::PROPERTY_TYPE_POSITION)->mutable_value();
    // From the root's top right corner this is 320 - 10 = 310 and 568 - 10 = 558. It works only if
    // the root has its size before the child's position is resolved; against the outer container
    // the result would be 630, 1126.
    pos->mutable_position()->set_x(10);
    pos->mutable_position()->set_y(10);
    pos->mutable_position()->set_corner(SNVReader::POSITION_REFERENCE_CORNER_TOP_RIGHT);
    Node* node = readBytes(scene.bytes());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getContentSize(), Size(320, 568)) << "the root's container is the read's parent size";
    EXPECT_EQ(node->getChildren().at(0)->getPosition(), Vec2(310, 558));
}

TEST_F(ReaderPropertiesTest, SpriteFrameLookups)
{
    auto* frames = fenmo2d::SpriteFrameCache::getInstance();
    // Fills the shared cache first, so that "red.png" can be found without naming a sheet.
    ASSERT_TRUE(frames->addSpriteFramesWithFile(spritesDir() + "/sheet_format2.plist"));
    const fenmo2d::SpriteFrame* red = frames->getSpriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    LogCapture log;

    // Switch off, no sheet: the cache, then the picture of that name.
    EXPECT_EQ(parseOne(SNVReader::PROPERTY_TYPE_SPRITE_FRAME, frame("", "red.png")),
              std::vector<std::string>{"p frame 16,16"});
    // The two sizes tell the sources apart: 16 x 16 is the cached sheet frame and 32 x 32 the
    // separate picture file.
    EXPECT_EQ(parseOne(SNVReader::PROPERTY_TYPE_SPRITE_FRAME, frame("", "quadrants.png")),
              std::vector<std::string>{"p frame 32,32"});
    // Nothing anywhere and no default picture: no frame.
    EXPECT_EQ(parseOne(SNVReader::PROPERTY_TYPE_SPRITE_FRAME, frame("", "absent.png")),
              std::vector<std::string>{"p no frame"});
    // Switch off with a sheet: the sheet is loaded and the frame looked up in it.
    frames->removeSpriteFrames();
    // The cache was just emptied, so the frame can come only from loading the named sheet.
    EXPECT_EQ(parseOne(SNVReader::PROPERTY_TYPE_SPRITE_FRAME, frame("sheet_format2.plist", "red.png")),
              std::vector<std::string>{"p frame 16,16"});
    // The sheet's frames land in the shared cache, where they outlive the reader that loaded them.
    EXPECT_TRUE(frames->hasSpriteFrame("red.png"));
    // A sheet that lacks the frame falls back to the default picture.
    fenmo2d::FenmoConfig::setDefaultEmptyPic("pattern.png");
    // The 8 x 4 size identifies pattern.png, the default picture set just before.
    EXPECT_EQ(parseOne(SNVReader::PROPERTY_TYPE_SPRITE_FRAME, frame("sheet_format2.plist", "absent.png")),
              std::vector<std::string>{"p frame 8,4"});

    // Switch on: the sheet name is ignored.
    fenmo2d::FenmoConfig::setIgnoreCCBPath(true);
    // Needed because the steps above left "red.png" in the cache, where it would be found without
    // loading any sheet.
    frames->removeSpriteFrames();
    EXPECT_EQ(parseOne(SNVReader::PROPERTY_TYPE_SPRITE_FRAME, frame("sheet_format2.plist", "red.png")),
              std::vector<std::string>{"p frame 8,4"})
        << "the sheet was not loaded, so the default picture stands in";
    EXPECT_FALSE(frames->hasSpriteFrame("red.png"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile(spritesDir() + "/sheet_format2.plist"));
    // With the switch on, a sheet path that was never loaded does no harm: the frame name alone
    // finds the cached entry.
    EXPECT_EQ(parseOne(SNVReader::PROPERTY_TYPE_SPRITE_FRAME, frame("some/other.plist", "red.png")),
              std::vector<std::string>{"p frame 16,16"});
    // The default picture is still set here, so "no frame" shows that the empty name is handled
    // before the fallback.
    EXPECT_EQ(parseOne(SNVReader::PROPERTY_TYPE_SPRITE_FRAME, frame("", "")),
              std::vector<std::string>{"p no frame"})
        << "an empty frame name is no frame, not the default picture";
}

TEST_F(ReaderPropertiesTest, SheetIsLoadedOncePerReader)
{
    SceneBuilder scene;
    ScenovaInfo::Node* root = scene.root("Rec");
    // Three properties on the same root name the same sheet and frame, so the second and third
    // find the sheet already noted by this reader.
    for (int i = 0; i < 3; ++i)
        frame("sheet_format2.plist", "red.png")(
            scene, scene.property(root, "p", SNVReader::PROPERTY_TYPE_SPRITE_FRAME)->mutable_value());
    // Uses makeReader directly because parseOne releases its reader before returning, and the list
    // of loaded sheets is read from the reader afterwards.
    SNVReader* reader = makeReader(nullptr);
    ASSERT_NE(reader->readNodeGraphFromData(toData(scene.bytes()), nullptr, Size(1, 1)), nullptr);
    // The sheet is remembered under the name written in the scene, not under its resolved path.
    EXPECT_EQ(reader->getLoadedSpriteSheet(), (std::set<std::string>{"sheet_format2.plist"}));
    // Each of the three properties still reaches the handler.
    EXPECT_EQ(recorder->records.size(), 3u);
    reader->release();
}

} // namespace
