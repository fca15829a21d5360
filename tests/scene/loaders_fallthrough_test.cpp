// What the node-type loaders do not take: names of other loaders or in
// another letter case are logged as unexpected and leave the node as it was,
// values stored in another member than the type reads arrive as that
// member's default, and node types without a loader are logged and skipped.
#include <gtest/gtest.h>

#include "2d/Label.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/ProgressTimer.h"
#include "2d/Scale9Sprite.h"
#include "2d/Sprite.h"
#include "extension/ControlButton.h"
#include "extension/ScrollView.h"
#include "loaders_test_support.h"

using namespace fenmo2d;
using State = fenmo2d::extension::Control::State;

namespace {

// Reads one file whose nodes carry names, values and types that the loaders do not take, then
// checks both sides of the result: what was logged, and what state the nodes were left in.
class LoadersFallthroughTest : public loaders_test::LoaderFixture
{
  protected:
    // The reading itself writes the log lines that the tests look for, so the test bodies only
    // inspect what this step left behind.
    void SetUp() override
    {
        LoaderFixture::SetUp();
        ASSERT_NE(read("loaders_fallthrough"), nullptr);
    }
    // As a member it is built with the fixture object, before GoogleTest calls SetUp, so it is
    // already in place while the file is read. Created inside a test body, it would come after the
    // messages.
    loaders_test::LogCapture log;
};

TEST_F(LoadersFallthroughTest, NamesALoaderDoesNotTakeAreLoggedAsUnexpected)
{
    // Pairs a node, by its member name on the owner, with a property name that its loader must
    // refuse.
    struct Case
    {
        const char* member;
        const char* name;
    };
    // The names are near misses: another letter case ("Flip"), a missing plural ("dimension"), a
    // name that belongs to a different loader ("displayFrame" on the 9-slice), or a state suffix
    // outside |1 to |3. The suffix has to match as a whole, so "|1x", an empty "|" and "|0" are
    // refused like "|4".
    const Case cases[] = {
        {"sprite", "displayFrameX"},
        {"sprite", "Flip"},
        {"sprite", "blendfunc"},
        {"frameSprite", "frameindex"},
        {"frameSprite", "displayframe"},
        {"nine", "displayFrame"},
        {"nine", "preferredSize"},
        {"timer", "Type"},
        {"timer", "midPoint"},
        {"timer", "texture"},
        {"bitmap", "fontFile"},
        {"bitmap", "text"},
        {"ttf", "font"},
        {"ttf", "size"},
        {"ttf", "alignment"},
        {"ttf", "dimension"},
        {"color", "blend"},
        {"gradient", "startColour"},
        {"gradient", "alpha"},
        {"gradient", "direction"},
        {"scroll", "orientation"},
        {"scroll", "viewSize"},
        {"scroll", "content"},
        {"item", "normalFrame"},
        {"item", "Block"},
        {"button", "titleColor|4"},
        {"button", "titleTTF|0"},
        {"button", "backgroundSpriteFrame|1x"},
        {"button", "titleTTFSize|"},
        {"button", "ccControl2"},
        {"nodeButton", "preferredSize"},
        {"nodeButton", "titleColor|1"},
        // The engine system's frame is "texture", the copy's "displayFrame".
        {"quad", "displayFrame"},
        {"quad", "lifeVar"},
        {"quad", "startColour"},
        {"quad", "positionTypo"},
        {"quad", "gravityX"},
        {"qrt", "texture"},
        // A texture property whose picture loads arrives as a frame, which the copy does not take.
        {"qrt", "Texture"},
        {"skeleton", "skeleton"},
        {"skeleton", "atlas"},
        {"skeleton", "pose"},
    };
    for (const Case& c : cases) {
        // Adds the member and the name to a failure message, since the two checks below are shared
        // by all the rows.
        SCOPED_TRACE(std::string(c.member) + " " + c.name);
        // The node must exist on the owner, which shows that a refused property does not stop the
        // node from being created and assigned.
        EXPECT_NE(owner->members.count(c.member), 0u);
        // The lookup in the log takes the property name alone; the member serves the trace and the
        // check above.
        EXPECT_TRUE(log.unexpected(c.name));
    }
}

TEST_F(LoadersFallthroughTest, UnexpectedNamesLeaveTheNodeAsItWas)
{
    // The nodes are of different types, so the table uses Node and each lambda casts down.
    // static_cast does not check the type, so the cast has to match the member named in its row.
    loaders_test::runCases<Node>(
        *owner,
        {
            {"nine", "preferredSize (misspelt for the 9-slice) does not size it",
             [](Node* n) { EXPECT_EQ(static_cast<Scale9Sprite*>(n)->getPreferredSize(), Size(0, 0)); }},
            {"scroll", "viewSize is not a scroll-view name",
             [](Node* n) { EXPECT_NE(static_cast<extension::ScrollView*>(n)->getViewSize(), Size(5, 5)); }},
            {"timer", "Type in another case keeps the radial kind",
             [](Node* n) {
                 // RADIAL is what the timer has when nothing sets its kind, so a loader that
                 // ignored letter case would show here.
                 EXPECT_EQ(static_cast<ProgressTimer*>(n)->getType(), ProgressTimer::Type::RADIAL);
             }},
            {"sprite", "blendfunc in another case keeps the default blending",
             [](Node* n) { EXPECT_NE(static_cast<Sprite*>(n)->getBlendFunc().dst, 1u); }},
        });
}

TEST_F(LoadersFallthroughTest, ValuesInAnotherMemberArriveAsDefaults)
{
    // Unlike the names in the test before, these are accepted: the setter runs, but with the
    // default of the member the type reads. That is false for a switch, 0 for a number, entry 0
    // for a text and (0, 0) for a pair.
    loaders_test::runCases<Node>(
        *owner, {
                    {"sprite", "flip stored as an integer unflips",
                     [](Node* n) {
                         // One property covers both axes, so both have to come out unflipped.
                         EXPECT_FALSE(static_cast<Sprite*>(n)->isFlippedX());
                         EXPECT_FALSE(static_cast<Sprite*>(n)->isFlippedY());
                     }},
                    {"nine", "insetLeft stored as an integer is 0",
                     [](Node* n) { EXPECT_FLOAT_EQ(static_cast<Scale9Sprite*>(n)->getInsetLeft(), 0.f); }},
                    {"timer", "percentage stored as an integer is 0",
                     [](Node* n) { EXPECT_FLOAT_EQ(static_cast<ProgressTimer*>(n)->getPercentage(), 0.f); }},
                    {"ttf", "a text stored as a float is string-table entry 0, the empty text",
                     [](Node* n) { EXPECT_EQ(static_cast<Label*>(n)->getString(), ""); }},
                    {"scroll", "bounces stored as a float is off",
                     [](Node* n) { EXPECT_FALSE(static_cast<extension::ScrollView*>(n)->isBounceable()); }},
                    {"button", "a title stored as a float is the empty text",
                     [](Node* n) {
                         EXPECT_EQ(static_cast<extension::ControlButton*>(n)->getTitleForState(State::NORMAL),
                                   "");
                     }},
                    {"quad", "a float-variance pair stored as a float is (0, 0)",
                     [](Node* n) {
                         // The value and the variance are read as one pair, so both halves fall to
                         // 0 together.
                         EXPECT_FLOAT_EQ(static_cast<ParticleSystemQuad*>(n)->getLife(), 0.f);
                         EXPECT_FLOAT_EQ(static_cast<ParticleSystemQuad*>(n)->getLifeVar(), 0.f);
                     }},
                });
}

TEST_F(LoadersFallthroughTest, NodeTypesWithoutALoaderAreLoggedAndSkipped)
{
    // "CCLabelAtlas" has no loader at all, while "ccsprite" differs from the known key "CCSprite"
    // in letter case alone, which shows that the lookup is case-sensitive.
    EXPECT_TRUE(log.contains("no corresponding node loader for CCLabelAtlas"));
    EXPECT_TRUE(log.contains("no corresponding node loader for ccsprite"));
    // A skipped node must not be assigned to the owner, not even as a null entry, so the test
    // counts keys and does not compare pointers.
    EXPECT_EQ(owner->members.count("unknownType"), 0u);
    EXPECT_EQ(owner->members.count("unknownCase"), 0u);
    // A node placed after the unknown ones is still read, so skipping them does not end or derail
    // the reading of the file.
    EXPECT_NE(owner->get<Sprite>("afterUnknown"), nullptr);
}

} // namespace
