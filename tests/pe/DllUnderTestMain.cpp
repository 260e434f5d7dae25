/*
 * Stores the path of the DLL under test in one static variable before RUN_ALL_TESTS starts,
 * because tests read it through dllUnderTest().
 */
#include "tests/pe/DllUnderTest.h"

#include <gtest/gtest.h>

namespace {

std::filesystem::path chosen;

}  // namespace

const std::filesystem::path& dllUnderTest() { return chosen; }

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);  // leaves only the arguments it does not know
    chosen = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(argv[0]).parent_path() / "Vornsh.tsx";
    std::cout << "Checking " << chosen.string() << '\n';
    return RUN_ALL_TESTS();
}
