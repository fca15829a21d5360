#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Value.h"
#include "math/Geometry.h"
#include "platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// "{{x,y},{w,h}}" and "{w,h}" as the sheets write them (whole pixels).
fenmo2d::Rect rectOf(const std::string& text)
{
    int x = -1, y = -1, w = -1, h = -1;
    std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h);
    return fenmo2d::Rect(float(x), float(y), float(w), float(h));
}
fenmo2d::Size sizeOf(const std::string& text)
{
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
        root = std::string(PLUMORA_TEST_OUT) + "/resgen/" + info->name() + "/";
    }
    void TearDown() override { fenmo2d::FileUtils::destroyInstance(); }

    int run(const std::vector<std::pair<std::string, std::string>>& files, int index = 0)
    {
        const std::string base = root + std::to_string(index) + "/";
        fs::remove_all(base);
        fs::create_directories(base + "src/sheets");
        for (const auto& [name, text] : files)
            std::ofstream(base + "src/" + name, std::ios::binary) << text;
        out = base + "out/";
        const std::string command =
            std::string(PLUMORA_RESGEN) + " " + base + "src " + out + " > " + base + "log.txt 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(base + "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string root, out, output;
};

TEST_F(ResgenRun, BadDescriptionsStopWithTheFieldNamed)
{
    struct Case
    {
        const char* file;
        const char* text;
        const char* message;
    };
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
        {"sounds.json", "{\"sounds\": [{\"file\": \"s.mp3\", \"notes\": [[440]]}]}", "a note must be"},
        {"sounds.json", "{\"sounds\": [{\"file\": \"s.mp3\", \"notes\": [[440, 6], [440, 6]]}]}",
         "longer than"},
        {"sounds.json", "{\"sounds\": [{\"file\": \"s.mp3\", \"volume\": 2, \"notes\": [[440, 1]]}]}",
         "\"volume\""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(run({{cases[i].file, cases[i].text}}, int(i)), 1);
        EXPECT_NE(output.find(cases[i].message), std::string::npos) << output;
    }
}

TEST_F(ResgenRun, SheetFramesAreSeparateAndInsideThePage)
{
    const std::string sheet = R"({"frames": [
        {"name": "a.png", "size": [64, 64], "shape": "round", "color": [255, 0, 0]},
        {"name": "b.png", "size": [10, 90], "shape": "box", "color": [0, 255, 0]},
        {"name": "c.png", "size": [120, 8], "color": [0, 0, 255, 128]},
        {"name": "d.png", "size": [33, 33], "color": [9, 9, 9]},
        {"name": "e/f.png", "size": [1, 1], "color": [9, 9, 9]}]})";
    ASSERT_EQ(run({{"sheets/s.json", sheet}}), 0) << output;

    fenmo2d::ValueMap plist = fenmo2d::FileUtils::getInstance()->getValueMapFromFile(out + "s.plist");
    ASSERT_EQ(plist["metadata"].asValueMap()["format"].asInt(), 2);
    EXPECT_EQ(plist["metadata"].asValueMap()["textureFileName"].asString(), "s.png");
    const fenmo2d::Size page = sizeOf(plist["metadata"].asValueMap()["size"].asString());
    const fenmo2d::ValueMap& frames = plist["frames"].asValueMap();
    ASSERT_EQ(frames.size(), 5u);
    std::vector<fenmo2d::Rect> rects;
    for (const auto& [name, value] : frames) {
        fenmo2d::ValueMap f = value.asValueMap();
        const fenmo2d::Rect r = rectOf(f["frame"].asString());
        EXPECT_GE(r.getMinX(), 2.f) << name;
        EXPECT_GE(r.getMinY(), 2.f) << name;
        EXPECT_LE(r.getMaxX(), page.width - 2.f) << name;
        EXPECT_LE(r.getMaxY(), page.height - 2.f) << name;
        EXPECT_EQ(sizeOf(f["sourceSize"].asString()), r.size) << name;
        for (const fenmo2d::Rect& o : rects) {
            // Two pixels of padding between any two frames.
            const fenmo2d::Rect grown(o.origin.x - 2.f, o.origin.y - 2.f, o.size.width + 4.f,
                                      o.size.height + 4.f);
            EXPECT_EQ(grown.intersection(r).size.width, 0.f) << name;
        }
        rects.push_back(r);
    }
    EXPECT_TRUE(fs::exists(out + "s.png"));
}

TEST_F(ResgenRun, SoundsAreWavDataOfTheirNotesLength)
{
    ASSERT_EQ(run({{"sounds.json",
                    R"({"sounds": [{"file": "x.mp3", "notes": [[440, 0.1], [0, 0.05], [880, 0.1]]}]})"}}),
              0)
        << output;
    std::ifstream in(out + "x.mp3", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    uint32_t rate = 0, dataBytes = 0;
    std::memcpy(&rate, bytes.data() + 24, 4);
    std::memcpy(&dataBytes, bytes.data() + 40, 4);
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(dataBytes, 2u * (2205 + 1103 + 2205)); // 16-bit mono, each note rounded to whole samples
    EXPECT_EQ(bytes.size(), 44u + dataBytes);
}

} // namespace
