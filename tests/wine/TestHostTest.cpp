// The test host's own parts, which the window tests stand on: a mesh from an
// OBJ file in the scene, selected; the scene listed with digests; the
// selection written back; the main view and its message loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "host/drive/ScreenGeometry.h"
#include "host/drive/Screenshot.h"
#include "host/drive/Wait.h"
#include "host/drive/WindowSearch.h"
#include "host/objmesh/ObjMesh.h"
#include "host/scene/MeshDigest.h"
#include "obj/ObjReader.h"
#include "tests/wine/HostFiles.h"
#include "tests/wine/HostProcess.h"

namespace {

// Has to equal the caption the host gives its main view, because the window is looked up by this
// text.
constexpr char kMainView[] = "tsxhost main view";

// Sixteen digits and the terminating zero fill the 17 characters. Leading zeros and capitals
// matter because digests are compared as text: 255 becomes 00000000000000FF.
std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIX64, value);
    return text;
}

const std::string kHost = HostProgram();
const std::string kExtension = ExtensionFile();

// Options go before the extension's path and steps after it; empty options or steps leave only a
// spare space.
std::string HostArguments(const std::string& options, const std::string& steps) {
    return "--api " + Quoted(ApiLibrary()) + " " + options + " " + Quoted(kExtension) + " " + steps;
}

TEST(TestHost, MeshFromObjIsSelectedAndTheSceneListsItWithItsDigest) {
    const std::string cube = WriteScratchFile("cube.obj", kCubeObj);
    const HostRun run = RunHost(kHost, HostArguments("--mesh " + Quoted(cube), "scene"));
    EXPECT_EQ(run.exitCode, 0);
    const std::string handle = run.Field("mesh", "handle");
    EXPECT_NE(handle, "");
    EXPECT_EQ(run.Field("mesh", "faces"), "6");
    EXPECT_EQ(run.Field("scene", "objects"), "1");
    EXPECT_EQ(run.Field("scene", "selection"), handle);
    const auto objects = run.Lines("object");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(FieldOf(objects[0], "handle"), handle);
    EXPECT_EQ(FieldOf(objects[0], "kind"), "polyhedron");
    EXPECT_EQ(FieldOf(objects[0], "type"), "201");
    EXPECT_EQ(FieldOf(objects[0], "vertices"), "8");
    EXPECT_EQ(FieldOf(objects[0], "uvs"), "4");
    EXPECT_EQ(FieldOf(objects[0], "faces"), "6");
    // The expected digest is computed in the test process from the same OBJ text, so it doesn't
    // depend on anything the host printed.
    const vornhost::MeshData expected = vornhost::MeshFromObj(ParseObj(kCubeObj, "cube"));
    EXPECT_EQ(FieldOf(objects[0], "digest"), Hex(vornhost::MeshDigest(expected)));
}

TEST(TestHost, ExportWritesTheSelectionBackAsTheSameMesh) {
    const std::string cube = WriteScratchFile("cube.obj", kCubeObj);
    const std::string out = MakeScratchFolder("wine-tests") + "out.obj";
    // Without this a leftover out.obj could pass for this run's export.
    DeleteFileA(out.c_str());
    const HostRun run = RunHost(kHost, HostArguments("--mesh " + Quoted(cube) + " --export " + Quoted(out), "getdata"));
    EXPECT_EQ(run.Field("export", "ok"), "1");
    const vornhost::MeshData in = vornhost::MeshFromObj(ParseObj(kCubeObj, "in"));
    const vornhost::MeshData back = vornhost::MeshFromObj(ParseObj(ReadWholeFile(out), "out"));
    // The two meshes are parsed under different names, "in" and "out", and still have to give the
    // same digest.
    EXPECT_EQ(vornhost::MeshDigest(back), vornhost::MeshDigest(in));
    EXPECT_EQ(back.materials, in.materials);
}

TEST(TestHost, RefusesWhatItCannotLoad) {
    struct Case {
        const char* label;
        std::string arguments;
        const char* error;
    };
    // The vertex has two coordinates where OBJ needs three. The first case names this file too but
    // expects no-api, so the absent library has to be reported before the bad mesh.
    const std::string broken = WriteScratchFile("broken.obj", "v 1 2\n");
    for (const Case& c :
         {Case{"mesh without api", "--mesh " + Quoted(broken) + " " + Quoted(kExtension), "error no-api"},
          Case{"malformed obj", HostArguments("--mesh " + Quoted(broken), ""), "error mesh"},
          Case{"missing obj", HostArguments("--mesh absent.obj", ""), "error mesh"},
          Case{"loop without api", Quoted(kExtension) + " loop=1", "error no-api"}}) {
        SCOPED_TRACE(c.label);
        const HostRun run = RunHost(kHost, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        ASSERT_FALSE(run.lines.empty());
        // rfind from position 0 tests for a prefix, so the host may add detail after the error's
        // name. The error has to be the last line printed.
        EXPECT_EQ(run.lines.back().rfind(c.error, 0), 0u) << run.lines.back();
    }
}

TEST(TestHost, MainViewIsFoundByCaptionAndClosingItEndsTheLoop) {
    HostSession session(kHost, HostArguments("", "getdata loop windows"));
    HWND view = nullptr;
    // The lambda stores the handle in view and returns it as the condition, so the wait ends with
    // view set. Looking by process id keeps out another host's window with the same caption.
    ASSERT_TRUE(
        drive::WaitUntil([&] { return (view = drive::FindTopLevelWindow(kMainView, session.processId())); }, 10000));
    // The same caption looked up under the test's own process must find nothing, which shows that
    // the process id counts in the search.
    EXPECT_EQ(drive::FindTopLevelWindow(kMainView, GetCurrentProcessId()), nullptr);
    ASSERT_TRUE(drive::WaitUntil(
        [&] {
            const auto lines = session.LinesSoFar();
            // One finished or unfinished line that starts with the step is enough here; its fields
            // aren't read.
            return std::any_of(lines.begin(), lines.end(),
                               [](const std::string& line) { return IsStepLine(line, "identity"); });
        },
        10000));
    const drive::Screenshot shot = drive::CaptureWindow(view);
    EXPECT_EQ(shot.At(drive::CentreOf(view)), (drive::Rgb{64, 64, 64}));
    // Posted, not sent, so the test doesn't block until the host has handled the message.
    PostMessageA(view, WM_CLOSE, 0, 0);
    // A view that ignored the close would be terminated after 10 seconds and give exit code -1,
    // which the next check catches.
    const HostRun run = session.Finish(10000);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.Field("loop", "ended"), "closed");
    EXPECT_EQ(run.Field("windows", "open"), "");
    EXPECT_EQ(run.Field("windows", "destroyed"), "");
}

// Nobody closes the view here, so only the number after loop= can end the loop, and that still
// counts as a normal exit.
TEST(TestHost, LoopEndsAtItsTimeout) {
    const HostRun run = RunHost(kHost, HostArguments("", "loop=1"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.Field("loop", "ended"), "timeout");
}

}  // namespace
