// Bad input makes scenec exit with 1, name the JSON path (or the position of a
// syntax error) and write no output file.

#include "ScenovaInfo.pb.h"
#include "scenefmt_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace scenefmt_test;

TEST(ScenefmtErrors, BadSourcesAreRefused)
{
    // The path and the message are looked up separately in the output. The colon closing a path
    // matters: "$.root:" doesn't occur in "$.root.className:", so an error reported too deep in
    // the tree fails the case.
    struct Case
    {
        const char* name;
        const char* source;
        const char* path;
        const char* message;
    };
    // Several cases sit right beside an accepted form. 3000000000 is a valid JSON integer but
    // above the int32 maximum of 2147483647; "NaN" is refused where "nan" is allowed; and a
    // position keyframe must be [x, y] although a position property is written as an object.
    const Case cases[] = {
        {"unknown_field", R"({"version": 2, "root": {"className": "CCNode", "colour": 1}})",
         "$.root:", "unknown field \"colour\" in Node"},
        {"unknown_value_field", R"({"root": {"properties": [{"name": "p", "value": {"x": 1, "z": 2}}]}})",
         "$.root.properties[0].value:", "unknown field \"z\" in Position"},
        {"string_table_given", R"({"stringCache": ["a"]})", "$.stringCache:", "built by the compiler"},
        {"version_as_string", R"({"version": "2"})", "$.version:", "expected an integer"},
        {"int_out_of_range", R"({"version": 3000000000})", "$.version:", "out of int32 range"},
        {"name_as_number", R"({"root": {"className": 4}})", "$.root.className:", "expected a string"},
        {"check_as_number", R"({"root": {"properties": [{"name": "visible", "type": 9, "value": 1}]}})",
         "$.root.properties[0].value:", "expected true or false"},
        {"text_as_number", R"({"root": {"properties": [{"name": "string", "type": 18, "value": 1}]}})",
         "$.root.properties[0].value:", "expected a string"},
        {"type_without_natural_form", R"({"root": {"properties": [{"name": "p", "type": 40, "value": 1}]}})",
         "$.root.properties[0].value:", "no value form of its own"},
        {"keyframe_position_as_object",
         R"({"sequences": [{"name": "in"}], "root": {"sequencePropertyMaps": [{"sequenceId": "in",
            "properties": [{"name": "position", "keyframes": [{"value": {"x": 1, "y": 2}}]}]}]}})",
         "$.root.sequencePropertyMaps[0].properties[0].keyframes[0].value:", "expected [x, y]"},
        {"bad_easing_option",
         R"({"sequences": [{"name": "in"}], "root": {"sequencePropertyMaps": [{"sequenceId": "in",
            "properties": [{"keyframes": [{"easing": {"type": 35, "opt": [1, 2]}}]}]}]}})",
         "$.root.sequencePropertyMaps[0].properties[0].keyframes[0].easing.opt:", "[x1, y1, x2, y2]"},
        {"non_finite_misspelt", R"({"sequences": [{"name": "in", "duration": "NaN"}]})",
         "$.sequences[0].duration:", "expected a number (or \"nan\", \"inf\", \"-inf\")"},
        {"non_finite_float_as_other_text",
         R"({"root": {"properties": [{"name": "position", "type": 0, "value": {"x": "infinity"}}]}})",
         "$.root.properties[0].value.x:", "expected a number (or"},
        {"unknown_auto_play", R"({"sequences": [{"name": "in"}], "autoPlaySequenceId": "intro"})",
         "$.autoPlaySequenceId:", "unknown sequence \"intro\""},
        {"unknown_chained", R"({"sequences": [{"name": "in", "chainedSequenceId": "out"}]})",
         "$.sequences[0].chainedSequenceId:", "unknown sequence \"out\""},
        {"unknown_track_sequence", R"({"root": {"sequencePropertyMaps": [{"sequenceId": "in"}]}})",
         "$.root.sequencePropertyMaps[0].sequenceId:", "unknown sequence \"in\""},
        {"track_map_without_sequence", R"({"root": {"sequencePropertyMaps": [{}]}})",
         "$.root.sequencePropertyMaps[0].sequenceId:", "missing"},
        {"sequence_name_twice", R"({"sequences": [{"name": "in"}, {"name": "in"}]})",
         "$.sequences[1].name:", "used twice"},
        {"children_not_array", R"({"root": {"children": {}}})", "$.root.children:", "expected an array"},
        {"not_an_object", R"([1, 2])", "$:", "expected an object"},
        {"invalid_json", "{\"version\": 2,\n  \"root\": }", "line 2", "invalid JSON"},
        {"empty_file", "", "", "invalid JSON"},
    };
    const std::string dir = outDir("errors");
    for (const Case& c : cases) {
        // Adds the case name to every failure in this pass, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        // Each case gets its own input and output names, so a file left by one case can't hide or
        // fake the result of another.
        const std::string in = dir + "/" + c.name + ".scene.json";
        const std::string out = dir + "/" + c.name + ".scenova";
        writeBytes(in, c.source);
        ToolRun run = runScenec("compile " + quoted(in) + " " + quoted(out));
        // These checks are not fatal, so one bad case doesn't keep the remaining ones from
        // running.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // The message has to name the input file as well as the place in it.
        EXPECT_NE(run.output.find(in), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.path), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(ScenefmtErrors, BadScenesAreRefusedByTheDecompiler)
{
    ScenovaInfo::OrvFile outOfTable;
    outOfTable.add_stringcache("");
    // The table has a single entry, so 0 is the only valid index and 3 lies outside it.
    outOfTable.mutable_root()->set_classname(3);
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The two cases fail at different stages. Every 0xFF byte says that another byte of the varint
    // follows, so the first input ends in the middle of a tag and can't be parsed. The second is
    // well-formed protobuf and is refused only when the class name's index is looked up.
    const Case cases[] = {
        {"not_protobuf", std::string("\xff\xff\xff", 3), "do not parse"},
        {"index_outside_table", outOfTable.SerializeAsString(), "$.root.className: string index 3"},
    };
    const std::string dir = outDir("decompile_errors");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir + "/" + c.name + ".scenova";
        const std::string out = dir + "/" + c.name + ".json";
        writeBytes(in, c.bytes);
        ToolRun run = runScenec("decompile " + quoted(in) + " " + quoted(out));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(ScenefmtErrors, MissingInputAndBadCommandLine)
{
    const std::string dir = outDir("usage");
    struct Case
    {
        std::string arguments;
        const char* message;
    };
    // The first case has a correct command line but an input that was never written. The others,
    // with no command and with an unknown one, must get the usage text.
    const Case cases[] = {
        {"compile " + quoted(dir + "/absent.scene.json") + " " + quoted(dir + "/absent.scenova"),
         "cannot read"},
        {"", "usage"},
        {"pack a b", "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = runScenec(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    // Only the first case names an output path, so one check after the loop is enough.
    EXPECT_FALSE(std::filesystem::exists(dir + "/absent.scenova"));
}

} // namespace

namespace {

// A source whose root has `levels` generations of children below it.
std::string nestedSource(int levels)
{
    // Builds from the inside out: the innermost node comes first and each pass wraps it in a
    // parent. With levels = 2 the result is a root, its child and its grandchild, and only the
    // grandchild has a class name.
    std::string node = R"({"className": "CCNode"})";
    for (int i = 0; i < levels; ++i)
        node = R"({"children": [)" + node + "]}";
    return R"({"version": 2, "root": )" + node + "}";
}

TEST(ScenefmtErrors, NestingStopsWhereTheReaderWouldRefuseTheFile)
{
    const std::string dir = outDir("nesting");
    struct Case
    {
        int levels;
        int exitCode;
    };
    // The deepest node of 99 levels is message level 100 below OrvFile, the parser's limit.
    const Case cases[] = {{99, 0}, {100, 1}};
    // The root is level 1, so 99 generations below it end at level 100 and compile, while 100
    // generations end at level 101 and are refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        const std::string in = dir + "/" + std::to_string(c.levels) + ".scene.json";
        const std::string out = dir + "/" + std::to_string(c.levels) + ".scenova";
        writeBytes(in, nestedSource(c.levels));
        ToolRun run = runScenec("compile " + quoted(in) + " " + quoted(out));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        if (c.exitCode != 0) {
            EXPECT_NE(run.output.find("nested more than 100 levels"), std::string::npos) << run.output;
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        // An accepted file must also parse, or the compiler would let through scenes that the game
        // can't load.
        const std::string bytes = readBytes(out);
        ScenovaInfo::OrvFile file;
        EXPECT_TRUE(file.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    }

    // One level more than the compiler allows does not parse.
    ScenovaInfo::OrvFile deeper;
    // Builds the message directly, because the compiler refuses this depth. The loop adds 100
    // generations below the root and so reaches level 101. Protobuf limits the depth when parsing
    // but not when serialising, so the bytes can be made and only reading them fails.
    ScenovaInfo::Node* node = deeper.mutable_root();
    for (int i = 0; i < 100; ++i)
        node = node->add_children();
    const std::string bytes = deeper.SerializeAsString();
    ScenovaInfo::OrvFile parsed;
    EXPECT_FALSE(parsed.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
}

} // namespace
