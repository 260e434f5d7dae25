// vornhost driven by scripts, as the demo runs it: the host's own tools, its
// screenshots, extensions that fail, and the real extension's tool window
// worked through posted mouse and key messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "tests/wine/HostFiles.h"
#include "tests/wine/HostProcess.h"

namespace {

const std::string kBin = ProgramFolder();
const std::string kHost = kBin + "vornhost.exe";
const std::string kFixtures = kBin + "fixtures\\";

int CountLines(const std::string& text, const std::string& prefix) {
    int count = 0;
    for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        if (text.compare(at, prefix.size(), prefix) == 0) ++count;
        if (text.find('\n', at) == std::string::npos) break;
    }
    return count;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class VornhostScript : public testing::Test {
protected:
    // Runs the script's lines, with OUT standing for the scratch folder.
    HostRun Run(const std::string& script, const std::string& extensions = "") {
        return HostSession(kHost, ScriptArguments(script, extensions)).Finish();
    }

    // A host left to answer its boxes itself; one that hangs on a box is ended.
    HostRun RunLeavingBoxesAlone(const std::string& script) {
        return HostSession(kHost, ScriptArguments(script, ""), Boxes::LeftAlone).Finish(120000);
    }

    std::string ScriptArguments(const std::string& script, const std::string& extensions) {
        std::string text = script;
        for (size_t at; (at = text.find("OUT")) != std::string::npos;) text.replace(at, 3, folder);
        for (size_t at; (at = text.find("FIXTURES")) != std::string::npos;) text.replace(at, 8, kFixtures);
        const std::string path = folder + "steps.script";
        std::ofstream(path, std::ios::binary) << text;
        return "--script \"" + path + "\" " + extensions;
    }

    const std::string folder = MakeScratchFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(VornhostScript, QuadDivideSplitsEveryCornerAndExportsTheSelection) {
    const HostRun run = Run("open FIXTURES/house.obj\nquad-divide\nexport OUT/divided.obj\n");
    ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
    const std::string obj = ReadWholeFile(folder + "divided.obj");
    // 30 corners; 10 vertices, 15 edges and 7 faces give the points.
    EXPECT_EQ(CountLines(obj, "f "), 30);
    EXPECT_EQ(CountLines(obj, "v "), 10 + 15 + 7);
    EXPECT_EQ(CountLines(obj, "usemtl "), 2);
}

TEST_F(VornhostScript, AFailingStepStopsTheScriptNamingItsLine) {
    const HostRun run = Run("open FIXTURES/house.obj\nselect 2\nexport OUT/never.obj\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(Joined(run.lines).find("steps.script:2: there is no object 2; the scene holds 1"), std::string::npos)
        << Joined(run.lines);
    EXPECT_TRUE(ReadWholeFile(folder + "never.obj").empty());
}

TEST_F(VornhostScript, ABadScriptLineIsRefusedBeforeAnythingRuns) {
    const HostRun run = Run("open FIXTURES/house.obj\nexport\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(Joined(run.lines).find("steps.script:2: export needs a file path"), std::string::npos);
}

TEST_F(VornhostScript, HostSurvivesExtensionsThatFailAndSaysWhatHappened) {
    const HostRun run =
        Run("click-extension FaultyExtension left\n"
            "click-extension FaultyExtension right\n"
            "click-extension RefusingExtension left\n"
            "open FIXTURES/house.obj\n"
            "export OUT/after.obj\n",
            "\"" + kBin + "FaultyExtension.tsx\" \"" + kBin + "RefusingExtension.tsx\"");
    ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
    const std::string said = Joined(run.lines);
    for (const char* text :
         {"FaultyExtension: tsxOnLeftClick did not finish, it passed on an error: the left click broke",
          "FaultyExtension: tsxOnRightClick did not finish, it faulted with code C0000005",
          "RefusingExtension is unavailable: tsxGetData returned -1"}) {
        EXPECT_NE(said.find(text), std::string::npos) << text << "\n" << said;
    }
    EXPECT_EQ(CountLines(ReadWholeFile(folder + "after.obj"), "f "), 7);
}

TEST_F(VornhostScript, ChoosingTheHostsOwnToolDeactivatesTheActiveExtension) {
    const HostRun run = Run("open FIXTURES/house.obj\nquad-divide\nclick-extension FaultyExtension left\nquad-divide\n",
                            "\"" + kBin + "FaultyExtension.tsx\"");
    ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
    EXPECT_EQ(CountLines(Joined(run.lines), "faulty: deactivated"), 1) << "once, after it was made active";
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 3]; }
};

Picture ReadPng(const std::string& path) {
    Picture picture;
    int channels = 0;
    uint8_t* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (data == nullptr) return {};
    picture.pixels.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return picture;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    void Add(int x, int y) {
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The view is the box of the renderer's background colour. The object is told
// by its edges, drawn in one of two colours that nothing else on the screen
// uses (the floating tool window may cover part of the view).
void ExpectObjectCentredInTheView(const Picture& picture) {
    const uint8_t background[3] = {48, 54, 66};
    const uint8_t edges[2][3] = {{24, 24, 28}, {255, 170, 40}};
    const auto is = [&](const uint8_t(&colour)[3], int x, int y) {
        return std::equal(colour, colour + 3, picture.At(x, y));
    };
    Box view;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (is(background, x, y)) view.Add(x, y);
    ASSERT_GT(view.width(), 100) << "the view shows";
    Box object;
    for (int y = view.top; y <= view.bottom; ++y)
        for (int x = view.left; x <= view.right; ++x)
            if (is(edges[0], x, y) || is(edges[1], x, y)) object.Add(x, y);
    ASSERT_GT(object.width(), view.width() / 5) << "not blank";
    EXPECT_GT(object.height(), view.height() / 5);
    EXPECT_NEAR((object.left + object.right) / 2, (view.left + view.right) / 2, view.width() / 8);
    EXPECT_NEAR((object.top + object.bottom) / 2, (view.top + view.bottom) / 2, view.height() / 8);
    // Shaded inside: the middle of the object is neither background nor edge.
    EXPECT_FALSE(is(background, (object.left + object.right) / 2, (object.top + object.bottom) / 2));
}

TEST_F(VornhostScript, ScreenshotShowsTheObjectInTheMiddleOfTheView) {
    const HostRun run = Run("open FIXTURES/house.obj\nscreenshot OUT/house.png\n");
    ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
    ExpectObjectCentredInTheView(ReadPng(folder + "house.png"));
}

// The rest works the real extension's tool window, as the demo does.

// The tool window's melt of the selection: 3 passes at tension 20, both
// switches lit, as `vornsh melt --passes 3 --tension 20` melts.
const std::string kMeltPasses3Tension20 =
    "click-extension Vornsh left\n"
    "set passes 3\n"
    "set smooth 20\n"
    "set ledquaddiv on\n"
    "set ledmelt on\n"
    "press btnsel\n"
    "wait-idle\n";

TEST_F(VornhostScript, MeltThroughTheToolWindowEqualsTheCommandsResultToTheBit) {
    const HostRun run = Run("open FIXTURES/house.obj\n" + kMeltPasses3Tension20 +
                            "export OUT/melted.obj\n"
                            "select 1\n"
                            "delete\n"
                            "screenshot OUT/melt.png\n");
    ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
    EXPECT_TRUE(run.boxes.empty());
    // The same file, settings and core as `vornsh melt house.obj --passes 3
    // --tension 20`, whose output the native tests hold to this file.
    EXPECT_EQ(ReadWholeFile(folder + "melted.obj"), ReadWholeFile(kFixtures + "house-melted.obj"));
    ExpectObjectCentredInTheView(ReadPng(folder + "melt.png"));
}

// A source without texture coordinates, named, with a material library: the
// export carries them as the command does. It goes beside the fixtures, for
// a relative mtllib cannot reach another drive.
TEST_F(VornhostScript, MeltOfANamedFileWithoutTextureCoordinatesExportsAsTheCommandWrites) {
    const std::string exports = kBin + "exports\\";
    CreateDirectoryA(exports.c_str(), nullptr);
    const std::string exported = exports + "named-house-melted.obj";
    DeleteFileA(exported.c_str());
    const HostRun run = Run("open FIXTURES/named-house.obj\n" + kMeltPasses3Tension20 + "export " + exported + "\n");
    ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
    // `vornsh melt named-house.obj --passes 3 --tension 20` into the fixtures'
    // folder, where the mtllib line stays as written.
    const std::string expected = ReadWholeFile(kFixtures + "named-house-melted.obj");
    const std::string text = ReadWholeFile(exported);
    ASSERT_EQ(text.rfind("mtllib ../fixtures/house.mtl\n", 0), 0u) << text.substr(0, 80);
    EXPECT_EQ(text.substr(text.find('\n')), expected.substr(expected.find('\n')));
}

TEST_F(VornhostScript, ManualPathRunsThroughTheHostsQuadDivide) {
    // Smooth only: the first press copies the object and asks for a manual
    // quad divide; the host's tool divides, the second press smooths.
    const HostRun run =
        Run("open FIXTURES/house.obj\n"
            "click-extension Vornsh left\n"
            "set ledquaddiv off\n"
            "press btnsel\n"
            "wait-idle\n"
            "quad-divide\n"
            "press btnmelt\n"
            "wait-idle\n"
            "export OUT/manual.obj\n");
    ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
    const std::string obj = ReadWholeFile(folder + "manual.obj");
    EXPECT_EQ(CountLines(obj, "f "), 30);
    EXPECT_EQ(CountLines(obj, "v "), 10 + 15 + 7);
}

// The extension's box for a failed melt. Left alone, a box would hold the
// host for good: an unexpected one fails the script at the step that brought
// it up, and an expected one is answered and the script goes on.
constexpr const char* kMeltFar =
    "open FIXTURES/far-vertex.obj\n"
    "click-extension Vornsh left\n"
    "set ledquaddiv on\n"
    "set ledmelt on\n"
    "press btnsel\n";

TEST_F(VornhostScript, AnUnexpectedBoxFailsTheStepThatBroughtItUp) {
    const HostRun run = RunLeavingBoxesAlone(std::string(kMeltFar) + "wait-idle\nexport OUT/never.obj\n");
    const std::string said = Joined(run.lines);
    EXPECT_EQ(run.exitCode, 1) << said;
    EXPECT_NE(said.find("steps.script:5: a message box came up: '"), std::string::npos) << said;
    EXPECT_NE(said.find("is out of range"), std::string::npos) << said;
    EXPECT_TRUE(ReadWholeFile(folder + "never.obj").empty());
}

TEST_F(VornhostScript, AnExpectedBoxIsAnsweredAndTheScriptGoesOn) {
    // The first box is the melt's error; then, with nothing selected, the
    // selection check's.
    const HostRun run =
        RunLeavingBoxesAlone(std::string(kMeltFar) +
                             "expect-box OK Face 0, corner 0: the vertex key of the corner (3.00000010690980e+37, "
                             "0.00000000000000e+00, 0.00000000000000e+00) is out of range\n"
                             "wait-idle\n"
                             "select 1\n"
                             "delete\n"
                             "press btnsel\n"
                             "expect-box OK Select Single-Mesh Object to Melt\n"
                             "wait-idle\n"
                             "open FIXTURES/house.obj\n"
                             "export OUT/after.obj\n");
    const std::string said = Joined(run.lines);
    EXPECT_EQ(run.exitCode, 0) << said;
    EXPECT_EQ(CountLines(ReadWholeFile(folder + "after.obj"), "f "), 7) << said;
}

TEST_F(VornhostScript, AnExpectedBoxOfAnotherTextFailsNamingBoth) {
    const HostRun run = RunLeavingBoxesAlone(std::string(kMeltFar) + "expect-box OK Something else\n");
    const std::string said = Joined(run.lines);
    EXPECT_EQ(run.exitCode, 1) << said;
    EXPECT_NE(said.find("steps.script:6: the box shows '"), std::string::npos) << said;
    EXPECT_NE(said.find("', not 'Something else'"), std::string::npos) << said;
}

// The milliseconds an elapsed line prints, or -1 when it is missing.
double ElapsedMilliseconds(const HostRun& run, const std::string& label) {
    const std::string line = run.Line(label);
    return line.empty() ? -1 : std::atof(line.c_str() + label.size() + 1);
}

// Of those, the host's redraw, or -1 when the line does not say.
double RedrawMilliseconds(const HostRun& run, const std::string& label) {
    const std::string line = run.Line(label);
    const size_t at = line.find(", of them ");
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + 10);
}

// The melt is timed from the press to the moment the host fell idle: the idle
// time that wait-idle needs to be sure is left out.
TEST_F(VornhostScript, ElapsedStepsTimeTheWorkBeforeThemWithoutTheIdleWait) {
    const HostRun run =
        Run("open FIXTURES/house.obj\n"
            "wait-idle\n"
            "elapsed opened\n"
            "wait-idle\n"
            "elapsed nothing\n" +
            kMeltPasses3Tension20 + "elapsed melt\n");
    ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
    EXPECT_GE(ElapsedMilliseconds(run, "opened"), 0) << Joined(run.lines);
    EXPECT_GE(ElapsedMilliseconds(run, "nothing"), 0) << Joined(run.lines);
    EXPECT_LT(ElapsedMilliseconds(run, "nothing"), 100) << "the 150 ms of a wait on an idle host are not counted";
    EXPECT_GT(ElapsedMilliseconds(run, "melt"), 0) << Joined(run.lines);
    // The run ends in a redraw of the scene, which the host times apart.
    EXPECT_GT(RedrawMilliseconds(run, "melt"), 0) << Joined(run.lines);
    EXPECT_LE(RedrawMilliseconds(run, "melt"), ElapsedMilliseconds(run, "melt")) << Joined(run.lines);
}

TEST_F(VornhostScript, QuittingWithTheToolWindowOpenUnloadsTheExtensionCleanly) {
    const HostRun run = Run("click-extension Vornsh left\nwait-idle\nclick-extension Vornsh right\nwait-idle\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
    EXPECT_TRUE(run.boxes.empty());
}

}  // namespace
