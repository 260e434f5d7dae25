// What --stats reports for the test cube (8 corners, 6 quads) melted with
// subdivision and two passes, checked key by key.
#pragma once

#include <string>

namespace clitest {

void ExpectCubeStatisticsAtTwoPasses(const std::string& standardError);

}  // namespace clitest
