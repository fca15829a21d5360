/*
 * Runs the resgen program on small JSON descriptions written to a scratch folder and checks what
 * it leaves behind: exit code, log text, sheets with their plists, pictures and sounds. The
 * fixture's run() writes the source files, starts the program and stores the output folder and log
 * in members that the tests then read. Pictures are decoded and probed at single pixels whose
 * colour or coverage follows from the geometry in the description. Since a further run() replaces
 * the stored folder and log, a test that compares two runs has to copy the first folder's path
 * before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "GoldenImage.h"
#include "base/Value.h"
#include "math/Geometry.h"
#include "platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// "{{x,y},{w,h}}" and "{w,h}" as the sheets write them (whole pixels).
fenmo2d::Rect rectOf(const std::string& text)
{
    // sscanf stops at the first mismatch and leaves the remaining values at -1, so text in another
    // layout gives a rectangle that fails the margin checks.
    int x = -1, y = -1, w = -1, h = -1;
    std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h);
    return fenmo2d::Rect(float(x), float(y), float(w), float(h));
}
fenmo2d::Size sizeOf(const std::string& text)
{
    // As in rectOf, unreadable text leaves -1, which matches no real frame or page size.
    int w = -1, h = -1;
    std::sscanf(text.c_str(), "{%d,%d}", &w, &h);
    return fenmo2d::Size(float(w), float(h));
}

// Runs resgen over a source folder holding the given files; its exit code and output.
class ResgenRun : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's own name is part of the path, so tests in this fixture do not overwrite each
        // other's files.
        root = std::string(PLUMORA_TEST_OUT) + "/resgen/" + info->name() + "/";
    }
    // Drops the FileUtils singleton that a test may have created to read a plist, so the next test
    // starts with a new one.
    void TearDown() override { fenmo2d::FileUtils::destroyInstance(); }

    // Each file is a pair of a path below src and its text. The index picks a subfolder, so
    // several runs within one test keep their results side by side: index 1 writes to root/1/ and
    // leaves root/0/ as it was.
    int run(const std::vector<std::pair<std::string, std::string>>& files, int index = 0)
    {
        const std::string base = root + std::to_string(index) + "/";
        // Clears what an earlier execution of the tests left here; otherwise an old output file
        // could satisfy a check although the program wrote nothing this time.
        fs::remove_all(base);
        // The sheets folder is made even when the test supplies no sheet, so the program finds it
        // in every run.
        fs::create_directories(base + "src/sheets");
        for (const auto& [name, text] : files) {
            fs::create_directories(fs::path(base + "src/" + name).parent_path());
            // The stream is a temporary that closes at the end of the statement, so the text is on
            // disk before the program starts.
            std::ofstream(base + "src/" + name, std::ios::binary) << text;
        }
        out = base + "out/";
        // Both output streams go to log.txt, because std::system returns only a status and the
        // tests also need the messages.
        const std::string command =
            std::string(PLUMORA_RESGEN) + " " + base + "src " + out + " > " + base + "log.txt 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(base + "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        // A program ended by a signal gives -1, which no test expects, so a crash is not mistaken
        // for the orderly failure code 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string root, out, output;
};

// Feeds resgen one faulty description at a time. It must end with code 1 and print a message
// containing the given part, which names the field, the name or the rule that was broken.
TEST_F(ResgenRun, BadDescriptionsStopWithTheFieldNamed)
{
    struct Case
    {
        const char* file;
        const char* text;
        const char* message;
    };
    // Most entries have a single flaw in an otherwise complete description, so the message can
    // only come from that flaw. Some need a second look: styles a and b use each other and would
    // expand without end, so the nesting limit has to stop them; the alias turns x.png into y.png,
    // which collides with the real y.png; a border of 40 is below half of the 90-pixel cell, 45,
    // so the limit counts more than the border alone.
    const std::vector<Case> cases = {
        {"sheets/a.json", "{\"frames\": [", "malformed JSON"},
        {"sheets/a.json", "[1, 2]", "not a JSON object"},
        {"sheets/a.json", "{\"frames\": []}", "\"frames\" must be a list"},
        {"sheets/a.json", "{\"frames\": [{\"name\": \"x.png\", \"size\": [0, 4], \"color\": [1, 2, 3]}]}",
         "\"size\""},
        {"sheets/a.json", "{\"frames\": [{\"name\": \"x.png\", \"size\": [4, 4], \"color\": [1, 2, 300]}]}",
         "\"color\""},
        {"sheets/a.json",
         "{\"frames\": [{\"name\": \"x.png\", \"size\": [4, 4], \"color\": [1, 2, 3], \"shape\": "
         "\"star\"}]}",
         "\"shape\""},
        {"sheets/a.json", "{\"frames\": [{\"name\": \"../x.png\", \"size\": [4, 4], \"color\": [1, 2, 3]}]}",
         "name \"../x.png\""},
        {"sheets/a.json",
         "{\"frames\": [{\"name\": \"x.png\", \"size\": [4, 4], \"color\": [1, 2, 3]}, {\"name\": \"x.png\", "
         "\"size\": [4, 4], \"color\": [1, 2, 3]}]}",
         "repeats"},
        {"sheets/a.json",
         "{\"frames\": [{\"name\": \"a.png\", \"size\": [4096, 4096], \"color\": [1, 2, 3]}]}", "do not fit"},
        {"pictures.json",
         "{\"pictures\": [{\"file\": \"d/x.png\", \"size\": [2, 2], \"color\": [0, 0, 0, 0]}]}",
         "not a plain file name"},
        {"sheets/a.json",
         R"({"frames": [{"name": "x.png", "size": [8, 8], "layers": [{"use": "nothing"}]}]})",
         "no style \"nothing\""},
        {"sheets/a.json",
         R"({"frames": [{"name": "x.png", "size": [8, 8], "layers": [{"shape": "circle", "fil": "#fff"}]}]})",
         "unknown field \"fil\""},
        {"sheets/a.json", R"({"frames": [{"name": "x.png", "size": [8, 8], "layers": [{"clip": "body"}]}]})",
         "\"body\" names no earlier layer"},
        {"sheets/a.json",
         R"({"frames": [{"name": "x.png", "size": [8, 8], "layers": [{"fill": "#12345"}]}]})",
         "a colour must be"},
        {"sheets/a.json", R"({"frames": [{"name": "x.png", "size": [8, 8], "layers": [{"fill": "mauve"}]}]})",
         "no palette colour \"mauve\""},
        {"sheets/a.json", R"({"frames": [{"name": "x.png", "size": [8, 8], "layers": [{"shape": "blob"}]}]})",
         "\"shape\" must be one of"},
        {"sheets/a.json",
         R"({"frames": [{"name": "x.png", "size": [8, 8], "layers": [{"shape": "polygon", "points": [[0, 0]]}]}]})",
         "at least 3"},
        {"sheets/a.json",
         R"({"styles": {"a": [{"use": "b"}], "b": [{"use": "a"}]}, "frames": [{"name": "x.png", "size": [8, 8], "layers": [{"use": "a"}]}]})",
         "nest deeper"},
        {"sheets/a.json",
         R"({"aliases": [{"prefix": "x", "as": ["y"]}], "frames": [{"name": "x.png", "size": [8, 8], "shape": "solid", "color": [1, 2, 3]}, {"name": "y.png", "size": [8, 8], "shape": "solid", "color": [1, 2, 3]}]})",
         "name \"y.png\" repeats"},
        {"pictures.json",
         R"({"pictures": [{"file": "e.png", "cornerSet": {"cell": 90, "stops": ["#ffffff"], "border": 40}}]})",
         "exceed half a cell"},
        {"pictures.json",
         R"({"pictures": [{"file": "n.png", "size": [4, 4], "shape": "solid", "color": [1, 2, 3], "normalMap": {}}]})",
         "needs \"layers\""},
        {"pictures.json",
         R"({"pictures": [{"file": "n.png", "size": [8, 8], "layers": [{"fill": {"noise": 0, "stops": ["#000"]}}]}]})",
         "\"noise\" must be a whole number from 1 to 256"},
        {"pictures.json",
         R"({"pictures": [{"file": "n.png", "size": [8, 8], "layers": [{"fill": {"noise": 4, "octaves": 7, "stops": ["#000"]}}]}]})",
         "\"octaves\" must be"},
        {"pictures.json",
         R"({"pictures": [{"file": "n.png", "size": [8, 8], "layers": [{"fill": {"noise": 4, "seed": 1.5, "stops": ["#000"]}}]}]})",
         "\"seed\" must be"},
        {"pictures.json",
         R"({"pictures": [{"file": "n.png", "size": [8, 8], "layers": [{"fill": {"noise": 4}}]}]})",
         "noise needs \"stops\""},
        {"pictures.json",
         R"({"pictures": [{"file": "n.png", "size": [8, 8], "layers": [{"fill": {"noise": 4, "scale": 2, "stops": ["#000"]}}]}]})",
         "unknown field \"scale\""},
        {"sounds.json", "{\"sounds\": [{\"file\": \"s.mp3\", \"notes\": [[440]]}]}", "a note must be"},
        {"sounds.json", "{\"sounds\": [{\"file\": \"s.mp3\", \"notes\": [[440, 6], [440, 6]]}]}",
         "longer than"},
        {"sounds.json", "{\"sounds\": [{\"file\": \"s.mp3\", \"volume\": 2, \"notes\": [[440, 1]]}]}",
         "\"volume\""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        // The loop index gives each case its own folder, so the sources and log of a failed case
        // can still be looked at afterwards.
        EXPECT_EQ(run({{cases[i].file, cases[i].text}}, int(i)), 1);
        EXPECT_NE(output.find(cases[i].message), std::string::npos) << output;
    }
}

// Packs five frames of very different shape and checks the plist: each frame keeps 2 pixels from
// the page's edge and from its neighbours, and has the size that was asked for.
TEST_F(ResgenRun, SheetFramesAreSeparateAndInsideThePage)
{
    // A tall, a wide and a 1 by 1 frame are mixed so that the packing cannot rely on equal sizes.
    // The last name holds a slash, which is allowed in frame names.
    const std::string sheet = R"({"frames": [
        {"name": "a.png", "size": [64, 64], "shape": "round", "color": [255, 0, 0]},
        {"name": "b.png", "size": [10, 90], "shape": "box", "color": [0, 255, 0]},
        {"name": "c.png", "size": [120, 8], "color": [0, 0, 255, 128]},
        {"name": "d.png", "size": [33, 33], "color": [9, 9, 9]},
        {"name": "e/f.png", "size": [1, 1], "color": [9, 9, 9]}]})";
    ASSERT_EQ(run({{"sheets/s.json", sheet}}), 0) << output;

    fenmo2d::ValueMap plist = fenmo2d::FileUtils::getInstance()->getValueMapFromFile(out + "s.plist");
    // The keys read below belong to this plist format, so another number ends the test here.
    ASSERT_EQ(plist["metadata"].asValueMap()["format"].asInt(), 2);
    EXPECT_EQ(plist["metadata"].asValueMap()["textureFileName"].asString(), "s.png");
    const fenmo2d::Size page = sizeOf(plist["metadata"].asValueMap()["size"].asString());
    const fenmo2d::ValueMap& frames = plist["frames"].asValueMap();
    ASSERT_EQ(frames.size(), 5u);
    std::vector<fenmo2d::Rect> rects;
    for (const auto& [name, value] : frames) {
        // A copy, because operator[] may insert a key and so cannot be used on the const map
        // entry.
        fenmo2d::ValueMap f = value.asValueMap();
        const fenmo2d::Rect r = rectOf(f["frame"].asString());
        EXPECT_GE(r.getMinX(), 2.f) << name;
        EXPECT_GE(r.getMinY(), 2.f) << name;
        EXPECT_LE(r.getMaxX(), page.width - 2.f) << name;
        EXPECT_LE(r.getMaxY(), page.height - 2.f) << name;
        // The frame is stored upright and untrimmed: a rotated 10 by 90 frame, or one with its
        // clear border cut off, would differ from its source size.
        EXPECT_EQ(sizeOf(f["sourceSize"].asString()), r.size) << name;
        // The list holds the frames visited so far, so each pair is compared once, whatever order
        // the map yields them in.
        for (const fenmo2d::Rect& o : rects) {
            // Two pixels of padding between any two frames.
            const fenmo2d::Rect grown(o.origin.x - 2.f, o.origin.y - 2.f, o.size.width + 4.f,
                                      o.size.height + 4.f);
            // A frame from x = 2 to 66 grows to 0 to 68, so a neighbour in the same rows may start
            // at 68 but not at 67. An intersection of width 0 stands for no overlap.
            EXPECT_EQ(grown.intersection(r).size.width, 0.f) << name;
        }
        rects.push_back(r);
    }
    EXPECT_TRUE(fs::exists(out + "s.png"));
}

// Straight RGBA of a pixel of a written picture.
std::array<int, 4> at(const fenmo2d::RgbaImage& image, int x, int y)
{
    // Rows are stored one after another with 4 bytes a pixel: in a 40-pixel-wide picture, (2, 1)
    // starts at (1 * 40 + 2) * 4 = 168. There is no bounds check, so callers have to stay inside
    // the picture.
    const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Draws each shape as a picture of its own and probes its alpha: 255 at points well inside, 0 at
// points well outside, and something in between along the edge.
TEST_F(ResgenRun, ShapesCoverTheirGeometryWithSmoothedEdges)
{
    // Each shape fills a 40 by 40 picture; points given in pixels from the top-left corner.
    struct Case
    {
        const char* layer;
        // Inside points must be fully covered and outside points fully clear, so both lists keep
        // away from the smoothed edge.
        std::vector<std::pair<int, int>> inside, outside;
    };
    // Shapes are centred in the picture. The 31 by 21 rect covers x from 4.5 to 35.5 and y from
    // 9.5 to 30.5, so (6, 11) is inside and (3, 20) outside, while its edges run through the
    // middle of pixels. Point lists use -1 to 1 across the box with y running down, so [-1, -1] is
    // the top-left corner.
    const std::vector<Case> cases = {
        {R"({"shape": "circle"})", {{20, 20}, {3, 20}, {20, 36}}, {{1, 1}, {38, 38}}},
        {R"({"shape": "rect", "size": [31, 21]})", {{6, 11}, {33, 28}}, {{3, 20}, {20, 8}}},
        {R"({"shape": "rect", "round": 12})", {{20, 2}, {12, 12}}, {{1, 1}, {38, 1}}},
        // Tip at the bottom centre, two lobes at the top with a notch between them.
        {R"({"shape": "heart"})", {{10, 10}, {29, 10}, {20, 30}}, {{20, 1}, {2, 36}, {37, 36}}},
        // Five tips, one at the top: the top centre is inside, the top corners are not.
        {R"({"shape": "star"})", {{20, 8}, {20, 20}}, {{3, 3}, {36, 3}, {20, 38}}},
        {R"({"shape": "diamond"})", {{20, 2}, {2, 20}, {20, 20}}, {{3, 3}, {36, 36}}},
        // Round at the bottom, pointed at the top.
        {R"({"shape": "drop", "size": [30, 40]})", {{20, 8}, {20, 36}, {8, 27}}, {{8, 6}, {31, 6}, {3, 20}}},
        {R"({"shape": "ring", "thickness": 6})", {{20, 2}, {2, 20}}, {{20, 20}, {1, 1}}},
        {R"({"shape": "regular", "count": 6})", {{20, 2}, {20, 37}}, {{2, 3}, {37, 3}}},
        {R"({"shape": "triangle"})", {{20, 3}, {3, 37}, {36, 37}}, {{3, 3}, {36, 3}}},
        {R"({"shape": "polygon", "points": [[-1, -1], [1, -1], [-1, 1]]})",
         {{4, 4}, {30, 4}, {4, 30}},
         {{36, 36}, {30, 30}}},
        {R"({"shape": "segment", "points": [[-0.8, 0], [0.8, 0]], "thickness": 8})",
         {{6, 20}, {33, 20}},
         {{20, 10}, {20, 30}}},
        // Turned a quarter: a wide bar becomes a tall one.
        {R"({"shape": "rect", "size": [36, 9], "rotate": 90})", {{20, 3}, {20, 36}}, {{3, 20}, {36, 20}}},
    };
    std::string frames;
    for (size_t i = 0; i < cases.size(); ++i)
        frames += std::string(i ? "," : "") + "{\"name\": \"f" + std::to_string(i) +
                  ".png\", \"size\": [40, 40], \"layers\": [" + cases[i].layer + "]}";
    std::string pictures = "{\"pictures\": [";
    // Picture i is named after its case, which lets the loop below find it again. The comma goes
    // before every entry but the first, as JSON allows none after the last.
    for (size_t i = 0; i < cases.size(); ++i)
        pictures += std::string(i ? "," : "") + "{\"file\": \"f" + std::to_string(i) +
                    ".png\", \"size\": [40, 40], \"layers\": [" + cases[i].layer + "]}";
    pictures += "]}";
    ASSERT_EQ(run({{"pictures.json", pictures}}), 0) << output;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].layer);
        const fenmo2d::RgbaImage image = fenmo2d::test::readPng(out + "f" + std::to_string(i) + ".png");
        // The probes index the pixels directly, so a picture of another width must end the test
        // first.
        ASSERT_EQ(image.width, 40);
        for (const auto& [x, y] : cases[i].inside)
            EXPECT_EQ(at(image, x, y)[3], 255) << x << "," << y;
        for (const auto& [x, y] : cases[i].outside)
            EXPECT_EQ(at(image, x, y)[3], 0) << x << "," << y;
        // Edges are smoothed: some pixels are partly covered.
        int partial = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                partial += at(image, x, y)[3] > 0 && at(image, x, y)[3] < 255;
        // Hard-edged drawing would leave no partly covered pixel at all. Even straight-sided
        // shapes reach the limit: the bar turned by 90 degrees covers x from 15.5 to 24.5, which
        // halves the pixels of two whole columns.
        EXPECT_GE(partial, 8);
    }
}

// Covers the ways a layer gets its colour and the ways layers limit each other, with one small
// picture for each so that a probe can be worked out by hand.
TEST_F(ResgenRun, FillsFollowTheirGradientsStripesAndClips)
{
    // The styles come after the pictures that use them, so the order of the keys must not matter.
    // A layer with the fill "none" paints nothing itself but can still serve as a cut or cast a
    // shadow.
    const std::string pictures = R"({"palette": {"ink": "#102030"}, "pictures": [
        {"file": "linear.png", "size": [64, 4], "layers": [{"fill": {"linear": [[-1, 0], [1, 0]], "stops": ["#000000", "#ffffff"]}}]},
        {"file": "radial.png", "size": [41, 41], "layers": [{"fill": {"radial": [0, 0], "radius": 1, "stops": [[0, "#ffffff"], [1, "#000000"]]}}]},
        {"file": "stripes.png", "size": [40, 40], "layers": [{"fill": {"stripes": "#ff0000", "background": "#0000ff", "angle": 0, "width": 4, "period": 10}}]},
        {"file": "clip.png", "size": [40, 40], "layers": [
            {"id": "body", "shape": "circle", "size": [20, 20], "fill": "ink"},
            {"fill": [255, 255, 255, 255], "clip": "body"}]},
        {"file": "cut.png", "size": [40, 40], "layers": [
            {"id": "hole", "shape": "circle", "size": [20, 20], "fill": "none"},
            {"fill": "ink", "cut": "hole"}]},
        {"file": "erase.png", "size": [40, 40], "layers": [{"fill": "ink"}, {"shape": "circle", "size": [20, 20], "blend": "erase"}]},
        {"file": "shadow.png", "size": [40, 40], "layers": [
            {"shape": "rect", "size": [10, 10], "fill": "none", "shadow": {"offset": [10, 0], "color": [0, 0, 0, 255]}}]},
        {"file": "outline.png", "size": [40, 40], "layers": [{"shape": "rect", "size": [30, 30], "fill": "#ffffff", "outline": {"width": 4, "color": "#000000"}}]},
        {"file": "styled.png", "size": [40, 40], "layers": [{"use": "dot", "scale": 0.5, "at": [10, 0]}]}
    ], "styles": {"dot": [{"shape": "circle", "size": [20, 20], "fill": "#00ff00"}]}})";
    ASSERT_EQ(run({{"pictures.json", pictures}}), 0) << output;
    auto image = [&](const char* name) { return fenmo2d::test::readPng(out + name); };

    // Linear: the red channel is the pixel centre's share of the width, (x + 0.5) / 64.
    const auto linear = image("linear.png");
    // The tolerance of 1 allows for rounding to 8 bits: column 16 expects 16.5 / 64 * 255 = 65.7.
    for (int x : {0, 16, 31, 47, 63})
        EXPECT_NEAR(at(linear, x, 1)[0], (x + 0.5) / 64.0 * 255.0, 1.0) << x;
    // Radial: white at the centre, black at the box edge, half way between at half the radius.
    const auto radial = image("radial.png");
    // The odd size of 41 puts the centre of pixel 20 exactly on the gradient's centre at 20.5, and
    // a radius of 1 stands for half the box, 20.5 pixels.
    EXPECT_GE(at(radial, 20, 20)[0], 250);
    EXPECT_NEAR(at(radial, 30, 20)[0], 255.0 * (1.0 - 10.0 / 20.5), 1.0); // pixel centre 10 from the centre
    // Pixel 0 lies 20 of the 20.5 pixels out, which leaves about 6 of 255, so it is nearly but not
    // fully black.
    EXPECT_LE(at(radial, 0, 20)[0], 10);
    // Stripes: 4-pixel red bands centred every 10 pixels (at 5, 15, 25, 35 from the centre line).
    const auto stripes = image("stripes.png");
    // The centre line is at y = 20, so the bands around 15 and 25 cover y from 13 to 17 and from
    // 23 to 27. The probed rows lie wholly within a band, clear of its smoothed edges.
    for (int y : {14, 15, 24, 25, 34})
        EXPECT_GT(at(stripes, 5, y)[0], 200) << y;
    for (int y : {10, 19, 20, 29, 30})
        EXPECT_GT(at(stripes, 5, y)[2], 200) << y;
    // A clipped layer stays inside the body; a cut one outside the hole; erase removes.
    const auto clip = image("clip.png");
    // The ink of the body has a red value of only 16, so 255 proves that the white layer was
    // painted over it here.
    EXPECT_EQ(at(clip, 20, 20)[0], 255);
    EXPECT_EQ(at(clip, 2, 2)[3], 0);
    const auto cut = image("cut.png");
    EXPECT_EQ(at(cut, 20, 20)[3], 0);
    EXPECT_EQ(at(cut, 2, 2)[3], 255);
    const auto erased = image("erase.png");
    EXPECT_EQ(at(erased, 20, 20)[3], 0);
    EXPECT_EQ(at(erased, 2, 2)[3], 255);
    // The shadow is the shape moved by its offset; the shape itself draws nothing.
    const auto shadow = image("shadow.png");
    // The 10-pixel square covers 15 to 25 and its shadow, 10 pixels to the right, 25 to 35. Column
    // 20 lies in the unpainted square and column 30 in the middle of the shadow.
    EXPECT_EQ(at(shadow, 20, 20)[3], 0);
    EXPECT_EQ(at(shadow, 30, 20)[3], 255);
    // The outline lies inside the edge, 4 pixels wide.
    const auto outline = image("outline.png");
    // The 30-pixel square starts at x = 5, so the outline takes columns 5 to 8. Column 6 is black,
    // and column 10 already shows the white fill.
    EXPECT_EQ(at(outline, 6, 20)[0], 0);
    EXPECT_EQ(at(outline, 6, 20)[3], 255);
    EXPECT_EQ(at(outline, 10, 20)[0], 255);
    // A style scaled by a half and moved 10 pixels right: a 10-pixel dot centred at (30, 20).
    const auto styled = image("styled.png");
    // The four probes separate the two transforms. A dot that was not moved would cover (20, 20),
    // and one that was not scaled would have a radius of 10 instead of 5 and reach (30, 27).
    EXPECT_EQ(at(styled, 30, 20)[1], 255);
    EXPECT_EQ(at(styled, 30, 20)[3], 255);
    EXPECT_EQ(at(styled, 20, 20)[3], 0);
    EXPECT_EQ(at(styled, 30, 27)[3], 0);
}

// Noise has to be repeatable for a seed, different for another seed, and seamless when the picture
// is laid next to itself, with one octave as well as with several.
TEST_F(ResgenRun, NoiseFillsRepeatAcrossThePictureAndFollowTheirSeed)
{
    const std::string pictures = R"({"pictures": [
        {"file": "a.png", "size": [32, 32], "layers": [{"fill": {"noise": 4, "seed": 3, "stops": ["#000000", "#ffffff"]}}]},
        {"file": "b.png", "size": [32, 32], "layers": [{"fill": {"noise": 4, "seed": 3, "stops": ["#000000", "#ffffff"]}}]},
        {"file": "c.png", "size": [32, 32], "layers": [{"fill": {"noise": 4, "seed": 4, "stops": ["#000000", "#ffffff"]}}]},
        {"file": "d.png", "size": [32, 32], "layers": [{"fill": {"noise": 4, "seed": 3, "octaves": 4, "stops": ["#000000", "#ffffff"]}}]}]})";
    ASSERT_EQ(run({{"pictures.json", pictures}}), 0) << output;
    auto image = [&](const char* name) { return fenmo2d::test::readPng(out + name); };
    const auto a = image("a.png"), b = image("b.png"), c = image("c.png"), d = image("d.png");
    ASSERT_EQ(a.width, 32);
    // Pictures a and b have the same description, so any source of chance other than the seed
    // would make them differ.
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_NE(a.pixels, c.pixels);
    for (const auto* picture : {&a, &d}) {
        // The step across the wrap (last column to first, last row to first) is no larger
        // than the largest step between neighbours inside: the picture tiles.
        int inside = 0, wrap = 0, lo = 255, hi = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int v = at(*picture, x, y)[0];
                EXPECT_EQ(at(*picture, x, y)[3], 255);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                // The modulo leads from column 31 back to column 0, and from row 31 to row 0, so
                // the seam is measured just like any other pair of neighbours.
                const int right = at(*picture, (x + 1) % 32, y)[0], down = at(*picture, x, (y + 1) % 32)[0];
                // The reference selects which maximum this step updates: only steps from the last
                // column, and below from the last row, count as wrap.
                int& across = x == 31 ? wrap : inside;
                across = std::max(across, std::abs(right - v));
                int& below = y == 31 ? wrap : inside;
                below = std::max(below, std::abs(down - v));
            }
        // One level of slack covers the rounding of the noise to 8-bit values.
        EXPECT_LE(wrap, inside + 1);
        // An evenly grey picture would pass the seam check with steps of 0, so the noise must also
        // spread over more than 100 levels.
        EXPECT_GT(hi - lo, 100); // the stops' range is used
    }
    // More octaves add finer detail: neighbours differ more.
    auto roughness = [](const fenmo2d::RgbaImage& p) {
        // Adds up the steps between horizontal neighbours. It stops at column 30, so the pair
        // across the seam is left out.
        double sum = 0.0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 31; ++x)
                sum += std::abs(at(p, x + 1, y)[0] - at(p, x, y)[0]);
        return sum;
    };
    EXPECT_GT(roughness(d), roughness(a));
}

// Repeats the seam check with unequal sides, where an error that mixes up width and height would
// show, and adds limits on smoothness and on the effect of the seed.
TEST_F(ResgenRun, NoiseTilesAnOblongPictureSmoothly)
{
    // Black to white over the noise value, so the red channel is the noise.
    const std::string pictures = R"({"pictures": [
        {"file": "a.png", "size": [64, 32], "layers": [{"fill": {"noise": 4, "octaves": 3, "stops": ["#000000", "#ffffff"]}}]},
        {"file": "b.png", "size": [64, 32], "layers": [{"fill": {"noise": 4, "octaves": 3, "seed": 7, "stops": ["#000000", "#ffffff"]}}]}
    ]})";
    ASSERT_EQ(run({{"pictures.json", pictures}}), 0) << output;
    const auto a = fenmo2d::test::readPng(out + "a.png");
    const auto b = fenmo2d::test::readPng(out + "b.png");
    ASSERT_EQ(a.width, 64);
    ASSERT_EQ(a.height, 32);
    ASSERT_EQ(b.width, 64);
    // Repeated side by side the picture has no seam: the step from the last column (row) to the first is
    // no larger than the largest step between neighbours inside the picture.
    auto red = [](const fenmo2d::RgbaImage& image, int x, int y) { return at(image, x, y)[0]; };
    int inner = 0, seam = 0, lo = 255, hi = 0, differ = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const int v = red(a, x, y);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            // The comparison adds 1 for a pixel whose two values are more than 8 levels apart, so
            // slight differences do not count as another field.
            differ += std::abs(v - red(b, x, y)) > 8;
            auto step = [&](bool acrossTheEdge, int difference) {
                // Like the pair of references in the square test: steps over the edge raise seam
                // and the others raise inner.
                int& largest = acrossTheEdge ? seam : inner;
                largest = std::max(largest, difference);
            };
            // A pixel in the bottom-right corner crosses both edges, so both of its steps go to
            // seam.
            step(x == 63, std::abs(v - red(a, (x + 1) % 64, y)));
            step(y == 31, std::abs(v - red(a, x, (y + 1) % 32)));
        }
    EXPECT_LE(seam, inner + 1);
    // A smooth field that spans most of the range; another seed gives another field over most pixels.
    EXPECT_LT(inner, 40);
    EXPECT_GT(hi - lo, 100);
    // The limit is a quarter of the picture: more than 512 of the 2048 pixels have to differ.
    EXPECT_GT(differ, 64 * 32 / 4);
}

// Turns brightness into height and checks which way the stored normals lean. On the dome they lean
// downhill, away from the bright centre.
TEST_F(ResgenRun, NormalMapsTiltTowardsTheRisingSide)
{
    // A dome: brightness falls from the centre; a flat picture has no slope at all.
    const std::string pictures = R"({"pictures": [
        {"file": "dome.png", "size": [41, 41], "normalMap": {"depth": 20, "smooth": 1},
         "layers": [{"fill": {"radial": [0, 0], "radius": 1, "stops": ["#ffffff", "#000000"]}}]},
        {"file": "flat.png", "size": [8, 8], "normalMap": {}, "layers": [{"fill": "#808080"}]}]})";
    ASSERT_EQ(run({{"pictures.json", pictures}}), 0) << output;
    const auto flat = fenmo2d::test::readPng(out + "flat.png");
    // A component from -1 to 1 is stored as 0 to 255, so a normal pointing straight out, (0, 0,
    // 1), becomes 128, 128, 255. The empty normalMap object is enough to ask for the conversion.
    EXPECT_EQ(at(flat, 4, 4), (std::array<int, 4>{128, 128, 255, 255}));
    const auto dome = fenmo2d::test::readPng(out + "dome.png");
    // Normals point away from the centre: x right, y up (the picture's rows run down).
    EXPECT_LT(at(dome, 8, 20)[0], 110);  // left side faces left
    // The probes lie 12 pixels from the centre on either side, and the limits 110 and 146 lie 18
    // levels either side of the neutral 128, so a barely tilted normal fails too.
    EXPECT_GT(at(dome, 32, 20)[0], 146); // right side faces right
    // Green grows upwards while rows grow downwards, so the smaller row number must give the
    // larger value. A flipped y axis would fail both this check and the next.
    EXPECT_GT(at(dome, 20, 8)[1], 146);  // upper side faces up
    EXPECT_LT(at(dome, 20, 32)[1], 110); // lower side faces down
    // At the top of the dome the slopes on opposite sides cancel out, which leaves the neutral
    // value up to rounding.
    EXPECT_NEAR(at(dome, 20, 20)[0], 128, 2);
    EXPECT_NEAR(at(dome, 20, 20)[1], 128, 2);
}

// Checks the grid of frame pieces that a cornerSet produces: where the rim runs in a piece depends
// on which of the four cells around its corner belong to the board.
TEST_F(ResgenRun, BoardFramePiecesSitOnCellCorners)
{
    // Outline and shadow are set to 0, so any covered pixel belongs to the rim itself and the
    // clear points can demand an alpha of 0.
    const std::string pictures = R"({"pictures": [{"file": "edge.png", "cornerSet": {"cell": 40, "border": 6,
        "top": 8, "outline": 0, "shadow": 0, "stops": ["#ffffff"]}}]})";
    ASSERT_EQ(run({{"pictures.json", pictures}}), 0) << output;
    const auto edge = fenmo2d::test::readPng(out + "edge.png");
    // Nine columns by three rows of 40-pixel pieces. The lambda below relies on this layout.
    ASSERT_EQ(edge.width, 360);
    ASSERT_EQ(edge.height, 120);
    // Pixel (x, y) of the piece in grid column c, row r; the corner is at (20, 20) of a piece.
    auto alpha = [&](int c, int r, int x, int y) { return at(edge, c * 40 + x, r * 40 + y)[3]; };
    struct Case
    {
        int col, row;
        // Rim points must be fully covered, clear points fully transparent. With a border of 6, a
        // point 3 pixels from the corner's line, such as x = 17, is on the rim, and one 10 pixels
        // away, x = 10, is beyond it.
        std::vector<std::pair<int, int>> rim, clear; // piece pixels on the rim and clear of it
    };
    // The raised edge shows the effect of "top": 8, as the rim found at y = 17 in column 1 appears
    // at y = 17 - 8 = 9 in column 7.
    const std::vector<Case> cases = {
        // Top-left corner of a board (only the lower-right cell): rim left of and above that cell.
        {0, 0, {{17, 30}, {30, 17}}, {{30, 30}, {5, 5}, {10, 30}}},
        // Inside the board: nothing.
        {1, 1, {}, {{5, 5}, {20, 20}, {35, 35}}},
        // Right edge (the cells on the left): rim just right of the corner's vertical line.
        {2, 1, {{22, 5}, {22, 35}}, {{10, 20}, {30, 20}}},
        // Inner corner with the lower-right cell missing: rim inside that quarter, along its two sides.
        {3, 0, {{30, 22}, {22, 30}}, {{10, 10}, {35, 35}}},
        // Raised top edge: the rim sits 8 pixels higher than on the plain top edge.
        {1, 0, {{20, 17}}, {{20, 10}, {20, 25}}},
        {7, 0, {{20, 9}}, {{20, 17}, {20, 25}}},
        // Unused grid cells are empty.
        {7, 1, {}, {{20, 20}, {5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        for (const auto& [x, y] : c.rim)
            EXPECT_EQ(alpha(c.col, c.row, x, y), 255) << x << "," << y;
        for (const auto& [x, y] : c.clear)
            EXPECT_EQ(alpha(c.col, c.row, x, y), 0) << x << "," << y;
    }
}

// Runs the same descriptions twice into two folders and compares the files byte for byte, then
// checks that aliases share the data of the frame they stand for.
TEST_F(ResgenRun, SameDescriptionsGiveTheSameBytes)
{
    // The style file is shared: both the sheet and the picture use "gem" without defining it. The
    // style combines gradient, outline, blurred shadow and clip, so all of these have to be
    // repeatable.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"styles/s.json", R"({"palette": {"red": "#f02a40"}, "styles": {"gem": [
            {"id": "b", "shape": "star", "fill": {"radial": [-0.3, -0.3], "radius": 1.4, "stops": ["#ffffff", "red"]},
             "outline": {"width": 2, "color": "#400000"}, "shadow": {"offset": [0, 2], "blur": 3}},
            {"shape": "circle", "at": [-6, -6], "size": [10, 6], "soft": 3, "fill": [255, 255, 255, 200], "clip": "b"}]}})"},
        {"sheets/s.json", R"({"aliases": [{"prefix": "a_", "as": ["b_"]}], "frames": [
            {"name": "a_1.png", "size": [48, 48], "layers": [{"use": "gem"}]},
            {"name": "a_2.png", "size": [30, 20], "aliases": ["c.png"], "layers": [{"use": "gem", "scale": 0.5}]}]})"},
        {"pictures.json",
         R"({"pictures": [{"file": "p.png", "size": [32, 32], "aliases": ["q.png"], "layers": [{"use": "gem"}]}]})"},
    };
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    ASSERT_EQ(run(files, 0), 0) << output;
    // A copy is needed because the second run() assigns a new folder to out.
    const std::string first = out;
    ASSERT_EQ(run(files, 1), 0) << output;
    for (const char* name : {"s.png", "s.plist", "p.png", "q.png"}) {
        // A file that cannot be opened reads as an empty string, so two absent files would
        // otherwise compare as equal.
        EXPECT_FALSE(bytes(first + name).empty()) << name;
        EXPECT_EQ(bytes(first + name), bytes(out + name)) << name;
    }
    EXPECT_EQ(bytes(out + "p.png"), bytes(out + "q.png"));
    // Aliases name the same rectangle of the page as their frame.
    fenmo2d::ValueMap plist = fenmo2d::FileUtils::getInstance()->getValueMapFromFile(out + "s.plist");
    const fenmo2d::ValueMap& frames = plist["frames"].asValueMap();
    // Two frames, the extra alias c.png, and b_1.png and b_2.png from the prefix rule. The rule
    // does not apply to c.png, whose name does not start with a_.
    ASSERT_EQ(frames.size(), 5u);
    // The lookups use at(), which throws for an absent name instead of adding an empty entry, so a
    // lost alias cannot pass as an equal text.
    auto rect = [&](const char* name) { return frames.at(name).asValueMap().at("frame").asString(); };
    EXPECT_EQ(rect("a_1.png"), rect("b_1.png"));
    EXPECT_EQ(rect("a_2.png"), rect("b_2.png"));
    EXPECT_EQ(rect("a_2.png"), rect("c.png"));
    // Without this check a sheet that gave every frame the same rectangle would pass the three
    // above.
    EXPECT_NE(rect("a_1.png"), rect("a_2.png"));
}

// Asks for a preview page and counts the pure colours in it, which shows that both frames are
// drawn without depending on where they are placed.
TEST_F(ResgenRun, PreviewShowsEveryFrame)
{
    const std::string sheet = R"({"frames": [
        {"name": "a.png", "size": [30, 30], "layers": [{"shape": "circle", "fill": "#ff0000"}]},
        {"name": "b.png", "size": [200, 20], "shape": "solid", "color": [0, 255, 0]}]})";
    // Builds its folder and command itself, because run() has no way to pass the extra --preview
    // option.
    const std::string base = root + "preview/";
    fs::remove_all(base);
    fs::create_directories(base + "src/sheets");
    std::ofstream(base + "src/sheets/s.json") << sheet;
    const std::string command = std::string(PLUMORA_RESGEN) + " " + base + "src " + base + "out --preview " +
                                base + "look > " + base + "log.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto page = fenmo2d::test::readPng(base + "look/s_preview.png");
    ASSERT_FALSE(page.empty());
    int red = 0, green = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const auto p = at(page, x, y);
            // Only exact colours count, so the smoothed rim of the disc, blended with whatever
            // lies behind it, is left out.
            red += p[0] == 255 && p[1] == 0 && p[2] == 0;
            green += p[0] == 0 && p[1] == 255 && p[2] == 0;
        }
    // The disc has an area of about 15 * 15 * 3.14 = 707 pixels, so the limit leaves ample room
    // for the rim.
    EXPECT_GT(red, 400);    // most of the 30-pixel disc
    // The exact count, 200 * 20, also proves that the frame is shown at its own size with nothing
    // drawn over it.
    EXPECT_EQ(green, 4000); // the whole 200 by 20 bar
    // The preview comes in addition to the normal output, not in its place.
    EXPECT_TRUE(fs::exists(base + "out/s.plist"));
}

// The output keeps the name given in the description, even with the ending mp3, but its content is
// a WAV file: a 44-byte header followed by the samples.
TEST_F(ResgenRun, SoundsAreWavDataOfTheirNotesLength)
{
    ASSERT_EQ(run({{"sounds.json",
                    R"({"sounds": [{"file": "x.mp3", "notes": [[440, 0.1], [0, 0.05], [880, 0.1]]}]})"}}),
              0)
        << output;
    std::ifstream in(out + "x.mp3", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header reads below reach up to byte 43, so a shorter file has to end the test first.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    uint32_t rate = 0, dataBytes = 0;
    // The sample rate is stored at byte 24 and the length of the sample data at byte 40. The bytes
    // are copied instead of read through a cast pointer, which avoids alignment trouble.
    std::memcpy(&rate, bytes.data() + 24, 4);
    std::memcpy(&dataBytes, bytes.data() + 40, 4);
    EXPECT_EQ(rate, 22050u);
    // The middle note lasts 0.05 * 22050 = 1102.5 samples, rounded up to 1103. Its frequency of 0
    // still takes up its time, so the total is 5513 samples or 11026 bytes.
    EXPECT_EQ(dataBytes, 2u * (2205 + 1103 + 2205)); // 16-bit mono, each note rounded to whole samples
    // Nothing may follow the sample data.
    EXPECT_EQ(bytes.size(), 44u + dataBytes);
}

} // namespace

namespace {

// Pictures may also come from pictures/NAME.json; a file name is written by one description only.
TEST_F(ResgenRun, PictureFoldersAddPicturesWithoutRepeats)
{
    const std::string one = "{\"pictures\": [{\"file\": \"a.png\", \"size\": [4, 4], \"shape\": \"solid\", "
                            "\"color\": [1, 2, 3]}]}";
    const std::string two = "{\"pictures\": [{\"file\": \"b.jpg\", \"size\": [6, 2], \"shape\": \"solid\", "
                            "\"color\": [9, 8, 7]}]}";
    ASSERT_EQ(run({{"pictures.json", one}, {"pictures/map.json", two}}, 0), 0) << output;
    // Both files go through the same reader whatever their ending, and the unequal sides of the
    // second would reveal swapped width and height.
    for (const auto& [file, width, height] : {std::tuple{"a.png", 4, 4}, std::tuple{"b.jpg", 6, 2}}) {
        const fenmo2d::RgbaImage image = fenmo2d::test::readPng(out + file);
        EXPECT_EQ(image.width, width) << file;
        EXPECT_EQ(image.height, height) << file;
    }
    // The same file from two descriptions, and a bad entry in a folder's description, are named.
    EXPECT_EQ(run({{"pictures.json", one}, {"pictures/map.json", one}}, 1), 1);
    // The entry in pictures.json counts as the first one, so the message names the file in the
    // folder together with the position of the entry in it.
    EXPECT_NE(output.find("pictures/map.json: picture 0: file \"a.png\" repeats"), std::string::npos)
        << output;
    // The test writes b.json before a.json, yet the repeat is reported for b.json: the folder is
    // taken in order of name, so the message does not depend on the order in which files were
    // created.
    EXPECT_EQ(run({{"pictures/b.json", two}, {"pictures/a.json", two}}, 2), 1);
    EXPECT_NE(output.find("pictures/b.json: picture 0: file \"b.jpg\" repeats"), std::string::npos) << output;
    // A number in place of the list is refused with the path of the description, as there is no
    // entry to name.
    EXPECT_EQ(run({{"pictures/map.json", "{\"pictures\": 3}"}}, 3), 1);
    EXPECT_NE(output.find("pictures/map.json: \"pictures\" must be a list"), std::string::npos) << output;
}

} // namespace
