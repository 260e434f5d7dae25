// Whatever this process writes to one of its file descriptors, caught in a
// file for the lifetime of the object.
#pragma once

#include <string>

#include "tests/cli/TemporaryFolder.h"

namespace clitest {

class CapturedDescriptor {
public:
    // The file is opened in the platform's default mode, text on Windows, so
    // only the program itself can make the descriptor binary.
    explicit CapturedDescriptor(int fd);
    ~CapturedDescriptor();
    CapturedDescriptor(const CapturedDescriptor&) = delete;
    CapturedDescriptor& operator=(const CapturedDescriptor&) = delete;

    // Puts the descriptor back and returns what was written to it.
    std::string Finish();

private:
    int fd_;
    int saved_;
    TemporaryFolder folder_;
};

}  // namespace clitest
