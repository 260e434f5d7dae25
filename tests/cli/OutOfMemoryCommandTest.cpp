// vornsh in a small address space: wherever memory runs out (reading the
// file, the extension's lists, a host array, a pass's copy), the command
// exits 1 saying out of memory and writes nothing, never dies of a signal.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/CommandRunner.h"
#include "tests/cli/TemporaryFolder.h"

namespace {

using clitest::TemporaryFolder;

// An open quad grid with texture coordinates in two materials: about
// 90k quads, which melt in some 100 to 300 MB.
std::string Grid(int n) {
    std::string text;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            text += "v " + std::to_string(i) + " " + std::to_string(j) + " 0\nvt " + std::to_string(i) + " " +
                    std::to_string(j) + "\n";
        }
    }
    for (int j = 0; j < n; ++j) {
        if (j == 0 || j == n / 2) text += j == 0 ? "usemtl a\n" : "usemtl b\n";
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i + 1;
            const std::string corners[4] = {std::to_string(a), std::to_string(a + 1), std::to_string(a + n + 2),
                                            std::to_string(a + n + 1)};
            text += "f";
            for (const std::string& c : corners) text += " " + c + "/" + c;
            text += "\n";
        }
    }
    return text;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

TEST(OutOfMemoryCommandTest, ExitsOneSayingOutOfMemoryWhereverMemoryRunsOut) {
    if (kUnderAddressSanitizer) {
        GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than any limit here leaves";
    }
    TemporaryFolder folder;
    folder.Write("grid.obj", Grid(300));
    int outOfMemory = 0;
    for (long megabytes : {30L, 50L, 80L, 100L, 130L, 160L, 200L, 0L}) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        const clitest::CommandResult result =
            clitest::RunVornsh(folder, {"melt", "grid.obj", "-o", "out.obj", "--passes", "2"}, "", megabytes);
        EXPECT_EQ(result.signal, 0);
        if (megabytes == 0) {
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_TRUE(folder.Exists("out.obj"));
            continue;
        }
        if (result.exitCode == 0) continue;
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err.rfind("vornsh: out of memory", 0), 0u) << result.err;
        EXPECT_FALSE(folder.Exists("out.obj"));
        ++outOfMemory;
    }
    EXPECT_GE(outOfMemory, 3) << "the limits no longer reach the melt";
}

}  // namespace
