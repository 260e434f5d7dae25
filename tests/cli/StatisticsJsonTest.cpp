// --stats-format json: every key with its figure, read back by a JSON parser,
// and names that need escaping or are no UTF-8.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "cli/StatisticsJson.h"
#include "tests/cli/TemporaryFolder.h"

namespace {

using clitest::TemporaryFolder;
using namespace std::string_literals;

// One name to write as JSON and what a parser must give back. The text is a std::string so that it
// can hold a NUL byte, and name becomes the suffix of the test's name, so it must be unique and
// alphanumeric.
struct JsonStringCase {
    const char* name;
    std::string text;
    std::string readBack;
};

class JsonStringTest : public testing::TestWithParam<JsonStringCase> {};

TEST_P(JsonStringTest, ReadsBackAsTheNameOrItsReplacement) {
    const JsonStringCase& c = GetParam();
    const std::string json = JsonString(c.text);
    // The parser throws on malformed UTF-8 and on raw control characters inside a string, so
    // getting past this line already shows that the output is valid JSON.
    const nlohmann::json parsed = nlohmann::json::parse(json);
    ASSERT_TRUE(parsed.is_string()) << json;
    EXPECT_EQ(parsed.get<std::string>(), c.readBack) << json;
}

// U+FFFD, the Unicode replacement character, in UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

// Valid names come back unchanged; otherwise each byte that belongs to no valid sequence becomes
// its own replacement character. A sequence cut short, E2 82, therefore gives two, not one for the
// pair. In the Latin-1 case E9 announces two continuation bytes, but a dot follows, so only E9 is
// replaced and the dot survives. The s suffix on the control characters keeps the text after the
// embedded NUL, which a plain literal would lose.
INSTANTIATE_TEST_SUITE_P(
    Names, JsonStringTest,
    testing::ValuesIn(std::vector<JsonStringCase>{
        {"Plain", "models/cube.obj", "models/cube.obj"},
        {"QuoteAndBackslash", "a\"b\\c.obj", "a\"b\\c.obj"},
        {"ControlCharacters", "tab\there\nnul\0end\x7f"s, "tab\there\nnul\0end\x7f"s},
        {"Utf8OfEveryLength", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80.obj", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80.obj"},
        {"Latin1Byte", "caf\xE9.obj", "caf" + kReplacement + ".obj"},
        {"Overlong", "\xC0\xAF", kReplacement + kReplacement},
        {"OverlongOfThree", "\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},
        {"Surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        {"AboveTheLastCodePoint", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
        {"CutShortAtTheEnd", "x\xE2\x82", "x" + kReplacement + kReplacement},
        {"LoneContinuation", "\x80x", kReplacement + "x"},
    }),
    [](const testing::TestParamInfo<JsonStringCase>& info) { return std::string(info.param.name); });

TEST(StatisticsJsonTest, HoldsEveryKeyWithItsFigure) {
    MeltStatistics s;
    s.readMilliseconds = 1.25;
    // The dividing phase must end up in divide_ms and the passes, in order, in pass_ms, so each
    // time differs to expose a mix-up.
    s.phases = {{MeltPhase::Dividing(), 2.5}, {MeltPhase::Pass(1, 2), 3.125}, {MeltPhase::Pass(2, 2), 4.0}};
    s.writeMilliseconds = 0.5;
    s.verticesIn = 8;
    s.facesIn = 6;
    s.verticesOut = 4000000000u;  // beyond 32 bits on the 64-bit build only; still one number
    s.facesOut = 24;
    s.merged = 70;
    s.welds.welded = 3;
    s.welds.maxDistance = 0.00001L;
    s.maxValence = 5;
    s.peakResidentKilobytes = 2048;
    s.resultHash = "0123456789abcdef0123456789abcdef";

    const TemporaryFolder folder;
    // Binary mode keeps the newline a single byte on Windows too, so the check on its position
    // sees what was printed.
    std::FILE* out = std::fopen((folder / "stats.json").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    PrintStatisticsJson(out, s, "in \"1\".obj", "out\\1.obj");
    // Closing flushes the buffered text, which must happen before the file is read back.
    std::fclose(out);
    const std::string text = folder.Read("stats.json");
    // On empty text, size() - 1 would wrap round to npos, just what find returns there, and the
    // one-line check below would pass.
    ASSERT_FALSE(text.empty());
    // The first newline must be the last byte, so there is exactly one and it ends the text.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;

    const nlohmann::json json = nlohmann::json::parse(text);
    std::set<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.insert(key);
    // Comparing whole sets catches an unexpected key as well as a missing one.
    EXPECT_EQ(keys, (std::set<std::string>{"input", "output", "read_ms", "divide_ms", "pass_ms", "write_ms",
                                           "vertices_in", "faces_in", "vertices_out", "faces_out", "merged", "welded",
                                           "weld_max_distance", "max_valence", "peak_rss_mb", "result_hash"}));
    EXPECT_EQ(json["input"], "in \"1\".obj");
    EXPECT_EQ(json["output"], "out\\1.obj");
    EXPECT_EQ(json["read_ms"], 1.25);
    EXPECT_EQ(json["divide_ms"], 2.5);
    EXPECT_EQ(json["pass_ms"], nlohmann::json::parse("[3.125, 4.0]"));
    EXPECT_EQ(json["write_ms"], 0.5);
    EXPECT_EQ(json["vertices_in"], 8);
    EXPECT_EQ(json["faces_in"], 6);
    EXPECT_EQ(json["vertices_out"], 4000000000u);
    EXPECT_EQ(json["faces_out"], 24);
    EXPECT_EQ(json["merged"], 70);
    EXPECT_EQ(json["welded"], 3);
    // The figure starts as a long double and passes through decimal text, so it is compared as a
    // double within a few units in the last place.
    EXPECT_DOUBLE_EQ(json["weld_max_distance"].get<double>(), 0.00001);
    EXPECT_EQ(json["max_valence"], 5);
    // 2048 kilobytes divided by 1024 give 2.0.
    EXPECT_EQ(json["peak_rss_mb"], 2.0);
    EXPECT_EQ(json["result_hash"], "0123456789abcdef0123456789abcdef");
    for (const char* key : {"read_ms", "vertices_in", "merged", "weld_max_distance", "peak_rss_mb"}) {
        EXPECT_TRUE(json[key].is_number()) << key;
    }
}

// Statistics with no phases still carry both keys: pass_ms is [] and divide_ms is 0, and neither
// may be null, which would compare unequal to both.
TEST(StatisticsJsonTest, NoPassesIsAnEmptyArrayAndNoDivisionIsZero) {
    const TemporaryFolder folder;
    std::FILE* out = std::fopen((folder / "stats.json").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    PrintStatisticsJson(out, MeltStatistics{}, "-", "-");
    std::fclose(out);
    const nlohmann::json json = nlohmann::json::parse(folder.Read("stats.json"));
    EXPECT_EQ(json["pass_ms"], nlohmann::json::array());
    EXPECT_EQ(json["divide_ms"], 0);
    EXPECT_EQ(json["input"], "-");
}

}  // namespace
