/*
 * Checks that a title is the file name without drive, folder or anything from its first dot on,
 * its first letter kept and the rest in lower case.
 */
#include <gtest/gtest.h>

#include "ui/ApplicationTitle.h"

TEST(ApplicationTitle, DerivesFromTheProgramFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Apps\\TRUESPACE.EXE", "Truespace"},
        {"C:\\Program Files\\tS 3.2\\trueSpace.v3.exe", "truespace"},
        {"z:/build/bin/tsxhost.exe", "tsxhost"},
        {"D:HOST", "Host"},
        {"mYHOST", "myhost"},
        {"C:\\dir.with.dots\\x.exe", "x"},
        {"", ""},
    };
    for (const auto& [path, title] : cases) EXPECT_EQ(ui::ApplicationTitleFromPath(path), title) << path;
}
