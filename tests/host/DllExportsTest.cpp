// The built tsxapi.dll and its variants, loaded as an extension loads them: each
// exports exactly the listed names and the controls, less the one it omits.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/exports/HostFunctionTypes.h"

namespace {

// Each entry of the included list expands to its name as a quoted string and a comma, which makes
// the list itself the initializer. A name added to the list is thereby expected of the library
// too.
std::set<std::string> ListedNames() {
    return {
#define TSX_API(tier, result, name, params, args) #name,
#include "tsxapi/TsxApiList.h"
    };
}

std::set<std::string> ControlNames() {
    return {
#define VORNHOST_CONTROL(result, name, params) #name,
#include "host/exports/HostControlList.h"
    };
}

// The libraries lie beside this test program, in bin/.
std::string BinDirectory() {
    // The running program's full path is cut after its last separator: C:\\work\\bin\\tests.exe
    // gives C:\\work\\bin\\. Libraries are thus found whatever the working directory is. With no
    // separator, npos + 1 wraps to 0 and the result is empty.
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string directory(path, length);
    return directory.substr(0, directory.find_last_of("\\/") + 1);
}

// Holds one load of a library for as long as the object lives. Function pointers and export data
// taken from it are valid only until then. Copying is deleted because two owners would each give
// back the same load.
class Library {
public:
    // A failed load leaves a null module, so callers check module() before they use anything else
    // here.
    explicit Library(const std::string& relativePath)
        : module_(LoadLibraryA((BinDirectory() + relativePath).c_str())) {}
    ~Library() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    HMODULE module() const { return module_; }

    // Returns null for a name the library doesn't export. Nothing checks that Function matches the
    // real signature; the caller has to name the right type.
    template <class Function>
    Function* Get(const char* name) const {
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

    // A module handle is the address at which the image is mapped, and offsets in the headers
    // count from there: the DOS header leads to the NT headers, whose data directory leads to the
    // export table. Needs a loaded module that has exports.
    const IMAGE_EXPORT_DIRECTORY& ExportDirectory() const {
        const auto* base = reinterpret_cast<const unsigned char*>(module_);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
        return *reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    }

    std::set<std::string> ExportedNames() const {
        const auto* base = reinterpret_cast<const unsigned char*>(module_);
        const IMAGE_EXPORT_DIRECTORY& directory = ExportDirectory();
        // The name table holds offsets from the image base, each leading to a null-terminated
        // string. Exports without a name don't appear in it.
        const auto* names = reinterpret_cast<const DWORD*>(base + directory.AddressOfNames);
        std::set<std::string> exported;
        for (DWORD i = 0; i < directory.NumberOfNames; ++i) {
            exported.insert(reinterpret_cast<const char*>(base + names[i]));
        }
        return exported;
    }

private:
    HMODULE module_;
};

// One library to check, its path relative to the program's directory.
struct Build {
    std::string path;
    std::string omitted;  // empty for the full library
};

class DllExports : public ::testing::TestWithParam<Build> {};

TEST_P(DllExports, ExportExactlyTheListAndTheControls) {
    const Build& build = GetParam();
    const Library library(build.path);
    ASSERT_NE(library.module(), nullptr) << build.path << ": error " << GetLastError();

    // For the full library the omitted name is empty and the erase removes nothing. For a variant
    // it takes out exactly one listed name.
    std::set<std::string> expected = ListedNames();
    expected.merge(ControlNames());
    expected.erase(build.omitted);
    EXPECT_EQ(library.ExportedNames(), expected);
    // The name table can't show an export that has only an ordinal, but the function count
    // includes it: 50 names with one such export would give 51 here against 50.
    EXPECT_EQ(library.ExportDirectory().NumberOfFunctions, expected.size()) << "exports by ordinal only";

    // Looks the names up as an extension would at run time. The functions are not called, so
    // void() serves as a type for them all.
    for (const std::string& name : ListedNames()) {
        const bool present = library.Get<void()>(name.c_str()) != nullptr;
        EXPECT_EQ(present, name != build.omitted) << name;
    }
}

// The variants share one file name and differ by directory. Each test is named after the function
// left out, or "full" where there is none.
INSTANTIATE_TEST_SUITE_P(
    Builds, DllExports,
    ::testing::Values(Build{"tsxapi.dll", ""},
                      Build{"variants\\without_tsxAViewGetHwnd\\tsxapi.dll", "tsxAViewGetHwnd"},
                      Build{"variants\\without_tsxSobjCreateScript\\tsxapi.dll", "tsxSobjCreateScript"},
                      Build{"variants\\without_tsxObjectCreate\\tsxapi.dll", "tsxObjectCreate"}),
    [](const auto& info) { return info.param.omitted.empty() ? std::string("full") : info.param.omitted; });

TEST(DllControls, VersionIsSetAtRunTime) {
    const Library library("tsxapi.dll");
    ASSERT_NE(library.module(), nullptr);
    auto* getVersion = library.Get<tsxGetTsVersionNbrs_fn>("tsxGetTsVersionNbrs");
    auto* setVersion = library.Get<vornhostSetVersion_fn>("vornhostSetVersion");
    auto* reset = library.Get<vornhostReset_fn>("vornhostReset");

    // The starting values differ from the expected 320 and 0, so a call that wrote nothing would
    // fail.
    short version = 0;
    short revision = -1;
    getVersion(&version, &revision);
    EXPECT_EQ(version, 320);
    EXPECT_EQ(revision, 0);
    setVersion(315, 4);
    getVersion(&version, &revision);
    EXPECT_EQ(version, 315);
    EXPECT_EQ(revision, 4);
    // Reset also undoes the version set above, not just the scene's contents.
    reset();
    getVersion(&version, &revision);
    EXPECT_EQ(version, 320);
}

// Memory allocated through the library, handed over and destroyed inside it.
TEST(DllControls, HandedOverMemoryIsFreedByTheLibrary) {
    const Library library("tsxapi.dll");
    ASSERT_NE(library.module(), nullptr);
    auto* liveBlocks = library.Get<vornhostLiveBlockCount_fn>("vornhostLiveBlockCount");
    auto* calloc = library.Get<tsxCalloc_fn>("tsxCalloc");
    auto* faceAlloc = library.Get<tsxFaceAlloc_fn>("tsxFaceAlloc");
    auto* create = library.Get<tsxPolyhCreate_fn>("tsxPolyhCreate");
    auto* setVxs = library.Get<tsxPolyhSetVxs_fn>("tsxPolyhSetVxs");
    auto* setFaces = library.Get<tsxPolyhSetFaces_fn>("tsxPolyhSetFaces");
    auto* add = library.Get<tsxSceneAddObject_fn>("tsxSceneAddObject");
    auto* copy = library.Get<tsxGNodeCopy_fn>("tsxGNodeCopy");
    auto* erase = library.Get<tsxSobjDelete_fn>("tsxSobjDelete");
    auto* selection = library.Get<tsxGetCurrentSelection_fn>("tsxGetCurrentSelection");
    auto* objectCount = library.Get<vornhostObjectCount_fn>("vornhostObjectCount");

    // Counts are compared with this baseline, so blocks that the library already holds don't
    // matter.
    const int baseline = liveBlocks();
    tsxHandle polyh = 0;
    create(&polyh);
    // The zeroed array needs only two writes to make a triangle: (0,0,0), (1,0,0) and (0,1,0).
    auto* vertices = static_cast<Vec3f*>(calloc(4, sizeof(Vec3f)));
    vertices[1].x = 1;
    vertices[2].y = 1;
    setVxs(polyh, 3, vertices);
    FaceRecord* face = faceAlloc();
    face->cornerCount = 3;
    face->corners = static_cast<CornerRecord*>(calloc(5, sizeof(CornerRecord)));
    for (int c = 0; c < 3; ++c) face->corners[c].vertexIndex = c;
    auto** faces = static_cast<FaceRecord**>(calloc(1, sizeof(FaceRecord*)));
    faces[0] = face;
    setFaces(polyh, 1, faces);
    // The four blocks are the vertex array, the face record, its corner array and the face pointer
    // array. Creating the polyhedron adds none to this count.
    EXPECT_EQ(liveBlocks() - baseline, 4);

    add(polyh, 1);
    tsxHandle duplicate = 0;
    copy(polyh, &duplicate);
    add(duplicate, 1);
    // The original goes first, while its copy is still in the scene: the copy must stay usable,
    // selected and the only object left. Only once it is erased too must every block be back,
    // which shows a leak as a count above the baseline.
    erase(polyh);
    EXPECT_EQ(selection(), duplicate);
    EXPECT_EQ(objectCount(), 1);
    erase(duplicate);
    EXPECT_EQ(liveBlocks(), baseline);
}

}  // namespace
