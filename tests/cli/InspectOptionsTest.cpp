// The inspect command line: each option reaches the prediction, and melt's
// command line is still melt's.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "cli/MeltOptions.h"

namespace {

// The program name goes in before the loop because argv borrows its pointers from the strings in
// args: inserting after the loop could move them and leave argv dangling. The result is returned
// as parsed, so a test can look for options, help or an error in it.
ParsedCommandLine Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "vornsh");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The values for format, subdivision, smoothing, passes and weld differ from the defaults checked
// in the next test, so an option that is parsed but not stored shows up here.
TEST(InspectOptionsTest, EachOptionReachesTheRequest) {
    const ParsedCommandLine parsed = Parse({"inspect", "in.obj", "--format", "json", "--no-subdivide", "--no-smooth",
                                            "--passes", "4", "--weld", "0.25", "--threads", "3", "-q"});
    const auto* options = std::get_if<InspectOptions>(&parsed);
    // get_if gives null when the command line parsed as anything but inspect options; stopping
    // here keeps the lines below from dereferencing it.
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->input, "in.obj");
    EXPECT_TRUE(options->json);
    EXPECT_FALSE(options->subdivide);
    EXPECT_FALSE(options->smooth);
    EXPECT_EQ(options->passes, 4);
    EXPECT_EQ(options->weld.kind, WeldRule::Kind::Distance);
    // 0.25 is a power of two, so its long double form is exact and equality needs no tolerance.
    EXPECT_EQ(options->weld.distance, 0.25L);
    EXPECT_EQ(options->weldText, "0.25");
    EXPECT_EQ(options->threads, 3);
    EXPECT_TRUE(options->quiet);
}

TEST(InspectOptionsTest, DefaultsPredictTheDefaultMeltInText) {
    const ParsedCommandLine parsed = Parse({"inspect", "in.obj", "--format", "text"});
    const auto* options = std::get_if<InspectOptions>(&parsed);
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->json);
    EXPECT_TRUE(options->subdivide);
    EXPECT_TRUE(options->smooth);
    EXPECT_EQ(options->passes, 1);
    EXPECT_EQ(options->weld.kind, WeldRule::Kind::Key);
    EXPECT_EQ(options->weldText, "key");
}

TEST(InspectOptionsTest, HelpAndMeltStayApart) {
    const ParsedCommandLine help = Parse({"inspect", "--help"});
    ASSERT_TRUE(std::holds_alternative<HelpRequest>(help));
    EXPECT_NE(std::get<HelpRequest>(help).text.find("vornsh inspect"), std::string::npos);
    const ParsedCommandLine melt = Parse({"melt", "in.obj", "-o", "out.obj", "--weld", "exact"});
    ASSERT_TRUE(std::holds_alternative<MeltOptions>(melt));
    EXPECT_EQ(std::get<MeltOptions>(melt).weld.kind, WeldRule::Kind::Exact);
}

}  // namespace
