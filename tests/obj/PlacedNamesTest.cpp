// o and g names of a source at a result's faces: before the first face of
// each source face's run, or none when the face count shows the runs lost.
#include "obj/PlacedNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::size_t> FirstFaces(const std::vector<ObjNameStatement>& names) {
    std::vector<std::size_t> first;
    for (const ObjNameStatement& name : names) first.push_back(name.firstFace);
    return first;
}

struct PlacementCase {
    const char* name;
    bool quadDivided;
    std::size_t resultFaces;
    bool placed;
    std::vector<std::size_t> firstFaces;
};

class PlacedNamesTest : public testing::TestWithParam<PlacementCase> {};

// A triangle, a quad and a pentagon; names before the first, before the
// third and after the last face.
TEST_P(PlacedNamesTest, StandAtTheRunOfTheirSourceFace) {
    CarriedObj carried;
    carried.names = {{"o", "a", 0}, {"g", "b c", 2}, {"g", "tail", 3}};
    carried.cornerCounts = {3, 4, 5};
    const PlacementCase& c = GetParam();
    const auto placed = PlacedNames(carried, c.quadDivided, c.resultFaces);
    ASSERT_EQ(placed.has_value(), c.placed);
    if (!placed) return;
    EXPECT_EQ(FirstFaces(*placed), c.firstFaces);
    EXPECT_EQ((*placed)[1].keyword, "g");
    EXPECT_EQ((*placed)[1].names, "b c");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Results, PlacedNamesTest, testing::ValuesIn(std::vector<PlacementCase>{
    {"SourceFaces",            false, 3,  true,  {0, 2, 3}},
    {"Quads",                  true,  12, true,  {0, 7, 12}},
    {"QuadsCountedAsFaces",    false, 12, false, {}},
    {"FacesCountedAsQuads",    true,  3,  false, {}},
    {"QuadsOfQuads",           true,  48, false, {}},
}), [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
