/*
 * Checks the export and import rules on hand-made lists, so no DLL file is needed. Each export
 * case starts from the correct four entry points, alters them through a helper or lists its own,
 * and gives the exact messages expected from exportProblems(). The import rule is checked with
 * names it has to accept and names it has to refuse.
 */
#include "tests/pe/contract/ExtensionContract.h"

#include <gtest/gtest.h>

namespace pe {
namespace {

// Builds a plain, unforwarded export. The address only has to differ between ordinals, as ordinal
// 3 gives 0x1003, since exportProblems() never looks at it.
Export code(std::string name, std::uint32_t ordinal) { return {ordinal, std::move(name), 0x1000 + ordinal, false}; }

std::vector<Export> entryPoints() {
    return {code("tsxGetData", 1), code("tsxOnLeftClick", 2), code("tsxDeactivate", 3), code("tsxOnRightClick", 4)};
}

// The index counts from zero while ordinals count from one, so changed(2, ...) replaces
// tsxDeactivate @3. The index must be below four.
std::vector<Export> changed(std::size_t index, Export replacement) {
    auto exports = entryPoints();
    exports[index] = std::move(replacement);
    return exports;
}

std::vector<Export> plus(Export extra) {
    auto exports = entryPoints();
    exports.push_back(std::move(extra));
    return exports;
}

// The text in what becomes the test's name, so it must be unique in the suite and use only
// characters that gtest accepts in a name.
struct ExportCase {
    const char* what;
    std::vector<Export> exports;
    std::vector<std::string> problems;
};

class ExportProblemsTest : public testing::TestWithParam<ExportCase> {};

// The vectors are compared element by element, so the order of the messages counts too: first
// those about the entry points, in the order of kEntryPoints, then the unexpected exports in the
// order they were given. A renamed entry point therefore yields two lines, one for the missing
// name and one for the name found instead.
TEST_P(ExportProblemsTest, NamesEachDifferenceFromTheFourEntryPoints) {
    EXPECT_EQ(exportProblems(GetParam().exports), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportProblemsTest,
    testing::Values(
        ExportCase{"Exact", entryPoints(), {}},
        ExportCase{
            "ListedInAnotherOrder",
            {code("tsxOnRightClick", 4), code("tsxGetData", 1), code("tsxDeactivate", 3), code("tsxOnLeftClick", 2)},
            {}},
        ExportCase{
            "OrdinalsSwapped",
            {code("tsxGetData", 1), code("tsxOnLeftClick", 2), code("tsxDeactivate", 4), code("tsxOnRightClick", 3)},
            {"export tsxDeactivate @4, expected tsxDeactivate @3",
             "export tsxOnRightClick @3, expected tsxOnRightClick @4"}},
        ExportCase{"StdcallDecorated",
                   changed(0, code("_tsxGetData@8", 1)),
                   {"missing export tsxGetData @1", "unexpected export _tsxGetData@8 @1 (a decorated tsxGetData)"}},
        ExportCase{
            "SizeSuffixOnly",
            changed(1, code("tsxOnLeftClick@0", 2)),
            {"missing export tsxOnLeftClick @2", "unexpected export tsxOnLeftClick@0 @2 (a decorated tsxOnLeftClick)"}},
        ExportCase{"LeadingUnderscore",
                   changed(3, code("_tsxOnRightClick", 4)),
                   {"missing export tsxOnRightClick @4",
                    "unexpected export _tsxOnRightClick @4 (a decorated tsxOnRightClick)"}},
        ExportCase{"CaseDiffers",
                   changed(2, code("TsxDeactivate", 3)),
                   {"missing export tsxDeactivate @3", "unexpected export TsxDeactivate @3"}},
        ExportCase{"Forwarded",
                   changed(2, Export{3, "tsxDeactivate", 0x2000, true}),
                   {"export tsxDeactivate @3 is forwarded to another DLL"}},
        ExportCase{"AnotherNamedExport", plus(code("DllMain", 5)), {"unexpected export DllMain @5"}},
        ExportCase{"AnExportByOrdinalOnly", plus(code("", 7)), {"unexpected export (no name) @7"}},
        ExportCase{"None",
                   {},
                   {"missing export tsxGetData @1", "missing export tsxOnLeftClick @2",
                    "missing export tsxDeactivate @3", "missing export tsxOnRightClick @4"}}),
    [](const auto& info) { return std::string(info.param.what); });

// The spellings mix upper and lower case because the comparison must ignore case, as Windows does
// for file names.
TEST(SystemDllTest, AllowsWindowsDllsInAnySpelling) {
    for (const char* dll : {"KERNEL32.dll", "kernel32.DLL", "USER32.dll", "GDI32.dll", "msvcrt.dll", "ADVAPI32.dll",
                            "COMCTL32.dll", "SHELL32.dll", "ole32.dll", "OLEAUT32.dll", "UxTheme.dll"})
        EXPECT_TRUE(isSystemDll(dll)) << dll;
}

// The whole name has to match an entry of the list, so "kernel32" without its extension is refused
// although "kernel32.dll" is accepted.
TEST(SystemDllTest, RejectsRunTimesThatWouldHaveToShipWithTheExtension) {
    for (const char* dll : {"libgcc_s_dw2-1.dll", "libgcc_s_sjlj-1.dll", "libstdc++-6.dll", "libwinpthread-1.dll",
                            "api-ms-win-crt-runtime-l1-1-0.dll", "ucrtbase.dll", "tsxapi.dll", "kernel32", ""})
        EXPECT_FALSE(isSystemDll(dll)) << dll;
}

}  // namespace
}  // namespace pe
