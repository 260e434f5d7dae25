// vornsh gives the same bytes for every thread count: meshes large enough
// that the subdivision, the rings and the passes are cut into several chunks,
// each with a feature that takes its own path through them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/CommandRunner.h"

namespace {

using clitest::CommandResult;
using clitest::RunVornsh;
using clitest::TemporaryFolder;

// OBJ text built up point by point; indices count from 1.
class ObjText {
public:
    int Point(double x, double y, double z) {
        text_ << "v " << x << ' ' << y << ' ' << z << '\n';
        return ++points_;
    }
    void Face(const std::vector<int>& corners) {
        text_ << 'f';
        for (int c : corners) text_ << ' ' << c;
        text_ << '\n';
    }
    std::string Text() const { return text_.str(); }

private:
    std::ostringstream text_;
    int points_ = 0;
};

// A wavy open grid of n by n quads; returns its points row by row.
std::vector<int> Grid(ObjText& obj, int n) {
    std::vector<int> points;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) points.push_back(obj.Point(i, j, std::sin(i * 0.3) * std::cos(j * 0.2)));
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i;
            obj.Face({points[a], points[a + 1], points[a + n + 2], points[a + n + 1]});
        }
    }
    return points;
}

std::string OpenGrid() {
    ObjText obj;
    Grid(obj, 120);
    return obj.Text();
}

// Fins standing on interior edges of a grid: three faces at each such edge.
std::string NonManifoldFins() {
    ObjText obj;
    const int n = 110;
    const std::vector<int> points = Grid(obj, n);
    for (int j = 5; j < n; j += 7) {
        for (int i = 3; i < n - 1; i += 5) {
            const int a = points[j * (n + 1) + i];
            const int b = points[j * (n + 1) + i + 1];
            const int top1 = obj.Point(i + 1, j, 2);
            const int top0 = obj.Point(i, j, 2);
            obj.Face({a, b, top1, top0});
        }
    }
    return obj.Text();
}

// Closed cones of many triangles around an apex, beside a grid for bulk.
std::string HighValence() {
    ObjText obj;
    Grid(obj, 100);
    for (int cone = 0; cone < 3; ++cone) {
        const int segments = 150 + 170 * cone;
        const double cx = 130 + 10 * cone;
        const int apex = obj.Point(cx, 0, 3);
        const int bottom = obj.Point(cx, 0, -1);
        std::vector<int> rim;
        for (int s = 0; s < segments; ++s) {
            const double angle = 2 * M_PI * s / segments;
            rim.push_back(obj.Point(cx + 4 * std::cos(angle), 4 * std::sin(angle), 0));
        }
        for (int s = 0; s < segments; ++s) {
            obj.Face({rim[s], rim[(s + 1) % segments], apex});
            obj.Face({rim[(s + 1) % segments], rim[s], bottom});
        }
    }
    return obj.Text();
}

// Rows of bricks: hexagons two cells wide, every other row shifted by one
// cell, the rows' ends closed by single-cell quads.
std::string BrickNgons() {
    ObjText obj;
    const int width = 160;
    const int rows = 90;
    std::vector<int> points;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= width; ++i) points.push_back(obj.Point(i, j, 0.05 * ((i * 7 + j * 3) % 11)));
    }
    auto at = [&](int i, int j) { return points[j * (width + 1) + i]; };
    for (int j = 0; j < rows; ++j) {
        int i = 0;
        if (j % 2 == 1) {
            obj.Face({at(0, j), at(1, j), at(1, j + 1), at(0, j + 1)});
            i = 1;
        }
        for (; i + 2 <= width; i += 2) {
            obj.Face({at(i, j), at(i + 1, j), at(i + 2, j), at(i + 2, j + 1), at(i + 1, j + 1), at(i, j + 1)});
        }
        if (i < width) obj.Face({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    }
    return obj.Text();
}

struct ThreadCase {
    const char* name;
    std::function<std::string()> mesh;
};

void PrintTo(const ThreadCase& c, std::ostream* out) { *out << c.name; }

const ThreadCase kCases[] = {
    {"OpenGrid", OpenGrid},
    {"NonManifoldFins", NonManifoldFins},
    {"HighValence", HighValence},
    {"BrickNgons", BrickNgons},
};

// Beside the default run: a weight that needs every bit of the extended
// products, and held borders.
const std::vector<std::vector<std::string>> kSettings = {
    {"--passes", "2"},
    {"--passes", "3", "--tension", "37", "--keep-borders"},
};

class ThreadCountTest : public testing::TestWithParam<ThreadCase> {};

TEST_P(ThreadCountTest, EveryCountWritesTheSameBytes) {
    TemporaryFolder folder;
    folder.Write("in.obj", GetParam().mesh());
    for (const std::vector<std::string>& settings : kSettings) {
        std::string reference;
        for (const char* threads : {"1", "3", "8"}) {
            std::vector<std::string> args = {"melt", "in.obj", "-o", "-", "-q", "--threads", threads};
            args.insert(args.end(), settings.begin(), settings.end());
            const CommandResult result = RunVornsh(folder, args);
            SCOPED_TRACE(std::string("--threads ") + threads + " " + settings.back());
            ASSERT_EQ(result.exitCode, 0) << result.err;
            if (reference.empty()) {
                reference = result.out;
                ASSERT_GT(reference.size(), 1000000u) << "large enough to be cut into chunks";
            } else {
                EXPECT_TRUE(result.out == reference) << "the output differs from the one-thread run's";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, ThreadCountTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
