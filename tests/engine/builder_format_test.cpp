/*
 * Checks the layout file format from three sides: LayoutFile writing and parsing documents,
 * BuilderReader given bytes it must refuse, and the command line compiler run as a separate
 * process. everyKind() builds one valid document that uses every value type, and many refusal
 * cases are that document, or its bytes, with one thing changed. A good document must come back
 * equal and give the same bytes when written again. A refused one must give its reason and leave
 * no result behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "base/Ref.h"
#include "builder/BuilderNodeLoaderLibrary.h"
#include "builder/BuilderReader.h"
#include "builder/LayoutFile.h"

namespace {

using namespace fenmobuilder;

std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

LayoutValue value(ValueType type)
{
    // The other fields stay at their defaults. The tests compare whole documents, so a field that
    // a type does not store has to hold its default.
    LayoutValue v;
    v.type = type;
    return v;
}

// A document holding every value type, a custom property, two sequences and a track.
LayoutDocument everyKind()
{
    LayoutDocument doc;
    doc.sequences = {{0, "in", 0.5f, 4, {{0.25f, "onIn", Target::Owner}}, {{0.1f, "pop.mp3", 1.5f, -0.5f, 0.8f}}},
                     {4, "loop", 2.f, 4, {}, {}}};
    doc.autoPlaySequenceId = 4;
    doc.root.type = "Panel";
    doc.root.memberName = "self";
    doc.root.memberTarget = Target::Owner;
    std::vector<LayoutValue> values;
    // The loop goes by type number, so property i ends up holding type i. The damaged cases below
    // change x in properties[0] and properties[4] and rely on those types storing it.
    for (int t = 0; t < kValueTypeCount; ++t) {
        LayoutValue v = value(static_cast<ValueType>(t));
        v.x = 1.5f * static_cast<float>(t + 1);
        v.y = -0.25f;
        v.unit = t == 0 ? Unit::PercentOfParent : Unit::Points;
        // Check gets 1, type number 7 gets 200 and the others a large negative number, which the
        // next line replaces with 96 for Control. If the order of the types changes, the 7 has to
        // be looked at again.
        v.integer = static_cast<ValueType>(t) == ValueType::Check ? 1 : (t == 7 ? 200 : -123456);
        if (static_cast<ValueType>(t) == ValueType::Control) v.integer = 96;
        v.integer2 = static_cast<ValueType>(t) == ValueType::Control ? 2 : 771;
        v.r = 1;
        v.g = 2;
        v.b = 250;
        v.color4 = {0.f, 0.1f, 0.2f, 1.f, 0.5f, 0.5f, 0.f, 0.f};
        v.sheet = "sheet.plist";
        v.text = "name_" + std::to_string(t);
        values.push_back(v);
    }
    // Keep only what each type stores, so that a read gives back the same value.
    for (LayoutValue& v : values) {
        LayoutValue kept = value(v.type);
        // A field kept here that the format does not store would read back as its default, and the
        // documents would differ. Position, for example, keeps x, y and unit but loses its text
        // and colours. A type without a case would be added with nothing but its type set.
        switch (v.type) {
        case ValueType::Position:
        case ValueType::Size:
            kept.unit = v.unit;
            [[fallthrough]];
        case ValueType::Point:
        case ValueType::Scale:
        case ValueType::FloatVar:
            kept.x = v.x;
            kept.y = v.y;
            break;
        case ValueType::Float:
            kept.x = v.x;
            break;
        case ValueType::Integer:
        case ValueType::Check:
        case ValueType::Byte:
            kept.integer = v.integer;
            break;
        case ValueType::Color:
            kept.r = v.r;
            kept.g = v.g;
            kept.b = v.b;
            break;
        case ValueType::SpriteFrame:
            kept.sheet = v.sheet;
            [[fallthrough]];
        case ValueType::Text:
        case ValueType::Layout:
            kept.text = v.text;
            break;
        case ValueType::Color4Var:
            kept.color4 = v.color4;
            break;
        case ValueType::BlendFunc:
            kept.integer = 770;
            kept.integer2 = v.integer2;
            break;
        case ValueType::Control:
            kept.text = v.text;
            kept.integer = v.integer;
            kept.integer2 = v.integer2;
            break;
        }
        doc.root.properties.push_back({"p" + std::to_string(doc.root.properties.size()), kept});
    }
    LayoutValue custom = value(ValueType::Text);
    custom.text = "x";
    doc.root.customProperties.push_back({"custom", custom});
    LayoutTrack track;
    track.sequenceId = 4;
    track.property = "scale";
    track.type = ValueType::Scale;
    LayoutValue s = value(ValueType::Scale);
    s.x = 2.f;
    track.keyframes = {{0.f, Easing::BackOut, 0.f, s}, {2.f, Easing::ElasticIn, 0.4f, s}};
    doc.root.tracks.push_back(track);
    LayoutNode child;
    child.type = "CCSprite";
    doc.root.children.push_back(child);
    return doc;
}

TEST(BuilderFormat, EveryKindReadsBackAsWritten)
{
    const LayoutDocument doc = everyKind();
    // An empty string means that the document is valid. Checking this first keeps a mistake in
    // everyKind() from looking like a reading error.
    ASSERT_EQ(LayoutFile::checkDocument(doc), "");
    const std::vector<unsigned char> bytes = LayoutFile::write(doc);
    LayoutDocument read;
    std::string why;
    ASSERT_TRUE(LayoutFile::parse(bytes.data(), bytes.size(), read, why)) << why;
    EXPECT_EQ(read, doc);
    // Writing what was read gives the same bytes.
    EXPECT_EQ(LayoutFile::write(read), bytes);
}

TEST(BuilderFormat, DamagedFilesAreRefusedWithTheirReason)
{
    const std::vector<unsigned char> good = LayoutFile::write(everyKind());
    // Each change works on a fresh copy of the good bytes, so one case cannot affect the next.
    auto with = [&](const std::function<void(std::vector<unsigned char>&)>& change) {
        std::vector<unsigned char> b = good;
        change(b);
        return b;
    };
    // write() does not refuse an invalid document, so it is parse() that has to catch the wrong
    // value in the bytes.
    auto documentWith = [](const std::function<void(LayoutDocument&)>& change) {
        LayoutDocument d = everyKind();
        change(d);
        return LayoutFile::write(d);
    };
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* why;
    };
    // The literal cases, apart from the empty one, begin with the four magic bytes and version 1.
    // A set top bit in a number says that another byte follows, so five times 0x80 and then 0x01
    // make six bytes, one over the limit. In the string case 0x40 announces 64 bytes just where
    // the data ends.
    const std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"other magic", with([](auto& b) { b[0] = 'X'; }), "not a layout file"},
        {"other version", with([](auto& b) { b[4] = 9; }), "unknown version"},
        {"trailing byte", with([](auto& b) { b.push_back(0); }), "bytes follow"},
        {"endless number", {'F', 'B', 'L', 'Y', 1, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, "longer than 5 bytes"},
        {"huge string table", {'F', 'B', 'L', 'Y', 1, 0xff, 0xff, 0xff, 0x7f}, "too many strings"},
        {"string longer than the file", {'F', 'B', 'L', 'Y', 1, 1, 0x40}, "than the file holds"},
        {"index outside the table", {'F', 'B', 'L', 'Y', 1, 1, 0, 0, 1, 5}, "outside the table"},
        {"keyframe times go back", documentWith([](LayoutDocument& d) { d.root.tracks[0].keyframes[1].time = -1.f; }),
         "keyframe times go back"},
        {"track of no sequence", documentWith([](LayoutDocument& d) { d.root.tracks[0].sequenceId = 9; }),
         "names no sequence"},
        {"chain to no sequence", documentWith([](LayoutDocument& d) { d.sequences[0].chainedId = 7; }),
         "chains to no sequence"},
        {"same sequence name", documentWith([](LayoutDocument& d) { d.sequences[1].name = "in"; }), "given twice"},
        {"not finite", documentWith([](LayoutDocument& d) { d.root.properties[4].value.x = NAN; }), "not finite"},
        {"too far", documentWith([](LayoutDocument& d) { d.root.properties[0].value.x = 3e7f; }), "too large"},
        {"auto-play of no sequence", documentWith([](LayoutDocument& d) { d.autoPlaySequenceId = 2; }),
         "auto-play names no sequence"},
        {"bad custom type", documentWith([](LayoutDocument& d) { d.root.customProperties[0].value.type = ValueType::Size; }),
         "only integer, float, check or text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutDocument out;
        // parse() is given a document that is not empty, so the last check shows that a refusal
        // clears it and does not just leave it untouched.
        out.root.type = "left over";
        std::string why;
        EXPECT_FALSE(LayoutFile::parse(c.bytes.data(), c.bytes.size(), out, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(out, LayoutDocument()) << "nothing of a refused file is kept";
    }
    // Every truncation of a good file is refused.
    for (size_t n = 0; n < good.size(); ++n) {
        LayoutDocument out;
        std::string why;
        ASSERT_FALSE(LayoutFile::parse(good.data(), n, out, why)) << n;
    }
}

TEST(BuilderFormat, LimitsOfDepthAndCount)
{
    auto nested = [](size_t depth) {
        LayoutDocument d;
        LayoutNode* n = &d.root;
        n->type = "CCNode";
        // The root counts as depth 1, so the loop starts at 1 and adds depth - 1 levels. n stays
        // valid because each children vector is sized once, before the pointer into it is taken.
        for (size_t i = 1; i < depth; ++i) {
            n->children.resize(1);
            n = &n->children[0];
            n->type = "CCNode";
        }
        return d;
    };
    auto wide = [](size_t nodes) {
        LayoutDocument d;
        d.root.type = "CCNode";
        // The root is one of the nodes, so nodes must be at least 1; with 0 the unsigned
        // subtraction would wrap to a huge count.
        d.root.children.resize(nodes - 1);
        for (LayoutNode& c : d.root.children)
            c.type = "CCNode";
        return d;
    };
    struct Case
    {
        const char* what;
        LayoutDocument doc;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"deepest", nested(LayoutFile::kMaxDepth), true},
        {"one deeper", nested(LayoutFile::kMaxDepth + 1), false},
        {"most nodes", wide(LayoutFile::kMaxNodes), true},
        {"one node more", wide(LayoutFile::kMaxNodes + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LayoutFile::checkDocument(c.doc).empty(), c.ok);
        // The reader checks the bytes themselves, not only what the writer allows.
        const std::vector<unsigned char> bytes = LayoutFile::write(c.doc);
        LayoutDocument out;
        std::string why;
        EXPECT_EQ(LayoutFile::parse(bytes.data(), bytes.size(), out, why), c.ok) << why;
    }
}

TEST(BuilderFormat, TheReaderLogsARefusedFileAndBuildsNothing)
{
    fenmo2d::test::LogCapture log;
    auto* reader = new BuilderReader(BuilderNodeLoaderLibrary::newDefaultNodeLoaderLibrary());
    // The magic and version are valid, but the table announces 3 strings and no bytes are left to
    // hold them, which gives the reason expected below.
    const unsigned char junk[] = {'F', 'B', 'L', 'Y', 1, 3};
    EXPECT_EQ(reader->readNodeGraphFromData(junk, sizeof junk, "junk.ccbi", nullptr, {10, 10}), nullptr);
    EXPECT_EQ(log.count("BuilderReader: layout junk.ccbi refused: more strings than the file holds"), 1) << log.joined();
    reader->release();
    // No director runs a frame here, so the pool is emptied by hand to release what was
    // autoreleased during the test.
    fenmo2d::AutoreleasePool::getInstance()->clear();
}

// ---- the compiler ----

struct ToolRun
{
    int code;
    std::string err;
};

// Runs the compiler through the shell and returns its exit code and what it wrote to stderr. dir
// must end with a slash, since the file name is appended directly, and the shell splits args at
// spaces, so the paths in it must contain none.
ToolRun layoutc(const std::string& args, const std::string& dir)
{
    const std::string err = dir + "stderr.txt";
    const int status = std::system((std::string(PLUMORA_LAYOUTC) + " " + args + " 2>" + err).c_str());
    std::ifstream in(err);
    return {WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(BuilderFormat, TheCompilerRoundTripsAndReportsErrorsByJsonPath)
{
    const std::string dir = std::string(PLUMORA_TEST_OUT) + "/layoutc/";
    // Output of an earlier run is removed, so the files read below come from this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Decompiling a compiled fixture and compiling it again gives the same bytes.
    const std::string fixture = std::string(PLUMORA_TEST_LAYOUTS) + "/builder_timeline.ccbi";
    ASSERT_EQ(layoutc("decompile " + fixture + " " + dir + "t.json", dir).code, 0);
    ASSERT_EQ(layoutc("compile " + dir + "t.json " + dir + "t.ccbi", dir).code, 0);
    EXPECT_EQ(fileBytes(dir + "t.ccbi"), fileBytes(fixture));

    struct Case
    {
        const char* source;
        const char* message;
    };
    // Each message starts with the JSON path of the place concerned, with indexes counted from 0:
    // of two sequences named a, the second is reported, at $.sequences[1]. 300 fails because a
    // byte ends at 255, and 1.5 because it has a fraction.
    const std::vector<Case> cases = {
        {"{\"root\": {\"type\": \"CCNode\", \"colour\": 1}}", "$.root.colour: unknown field"},
        {"{\"root\": {\"type\": \"CCNode\", \"properties\": [{\"name\": \"tag\", \"integer\": 1.5}]}}",
         "$.root.properties[0]: expected an integer"},
        {"{\"root\": {\"type\": \"CCNode\", \"properties\": [{\"name\": \"tag\"}]}}", "$.root.properties[0]: no value of a known type"},
        {"{\"root\": {\"type\": \"CCNode\", \"tracks\": [{\"sequence\": \"nope\", \"name\": \"scale\", \"type\": \"scale\"}]}}",
         "$.root.tracks[0].sequence: no sequence named \"nope\""},
        {"{\"sequences\": [{\"name\": \"a\"}, {\"name\": \"a\"}], \"root\": {\"type\": \"CCNode\"}}",
         "$.sequences[1].name: sequence name given twice"},
        {"{\"root\": {\"type\": \"CCNode\", \"properties\": [{\"name\": \"o\", \"byte\": 300}]}}",
         "$.root.properties[0]: integer out of range"},
        {"not json", "$: not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::ofstream(dir + "bad.layout.json") << c.source;
        // Removing the output before each run lets the last check show that this run wrote none.
        std::filesystem::remove(dir + "bad.ccbi");
        const ToolRun run = layoutc("compile " + dir + "bad.layout.json " + dir + "bad.ccbi", dir);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "layoutc: " + dir + "bad.layout.json: " + c.message + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir + "bad.ccbi"));
    }
}

} // namespace
