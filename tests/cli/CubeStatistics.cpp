/*
 * Splits the report into key=value lines and checks it twice over: the list of keys for order and
 * repeats, the map for single values. Counts are compared exactly because the cube fixes them,
 * while times and memory only get a lower bound.
 */
#include "tests/cli/CubeStatistics.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

namespace clitest {

void ExpectCubeStatisticsAtTwoPasses(const std::string& standardError) {
    std::vector<std::string> keys;
    std::map<std::string, std::string> values;
    std::istringstream lines(standardError);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        // A fatal assertion returns from this function only; the calling test goes on.
        ASSERT_NE(equals, std::string::npos) << line;
        keys.push_back(line.substr(0, equals));
        values[keys.back()] = line.substr(equals + 1);
    }
    // pass_ms appears once per pass. The map keeps just the last of the two, so only this list can
    // show both.
    EXPECT_EQ(keys, (std::vector<std::string>{"read_ms", "divide_ms", "pass_ms", "pass_ms", "write_ms", "vertices_in",
                                              "faces_in", "vertices_out", "faces_out", "merged", "welded",
                                              "weld_max_distance", "max_valence", "peak_rss_mb", "result_hash"}));
    EXPECT_EQ(values["vertices_in"], "8");
    EXPECT_EQ(values["faces_in"], "6");
    // 8 corners, 12 edge midpoints and 6 face centroids; each of the 6 quads becomes 4.
    EXPECT_EQ(values["vertices_out"], "26");
    EXPECT_EQ(values["faces_out"], "24");
    // 24 quads have 96 corners, and 96 - 26 = 70.
    EXPECT_EQ(values["merged"], "70") << "96 quad corners made 26 vertices";
    EXPECT_EQ(values["welded"], "0");
    EXPECT_EQ(values["weld_max_distance"], "0");
    EXPECT_EQ(values["max_valence"], "4");
    EXPECT_GT(std::stod(values["peak_rss_mb"]), 0.0);
    EXPECT_EQ(values["result_hash"].size(), 32u) << "32 hex digits";
    for (const char* key : {"read_ms", "divide_ms", "write_ms"}) EXPECT_GE(std::stod(values[key]), 0.0) << key;
}

}  // namespace clitest
