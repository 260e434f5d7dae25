// The command's own parts: phase timing, the progress line, what a melt
// shows on both, and the output file that appears only complete.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "cli/AtomicFile.h"
#include "cli/FileAccess.h"
#include "cli/HostMelt.h"
#include "cli/PhaseClock.h"
#include "cli/ProgressLine.h"
#include "parallel/WorkerPool.h"
#include "tests/cli/TemporaryFolder.h"

namespace {

using namespace std::chrono_literals;

TEST(PhaseClockTest, EachPhaseIsTimedToItsEndOrToTheNextBeginning) {
    PhaseClock clock;
    // Every time is passed in, counted from one fixed point, so the expected durations are exact
    // and the test never sleeps.
    const PhaseClock::Clock::time_point t0{};
    clock.Begin(MeltPhase::Dividing(), t0);
    clock.End(t0 + 5ms);
    clock.Begin(MeltPhase::Pass(1, 2), t0 + 6ms);
    // No End comes before this Begin, so it closes pass 1 at 9 - 6 = 3 ms. The millisecond between
    // 5 and 6 belongs to no phase.
    clock.Begin(MeltPhase::Pass(2, 2), t0 + 9ms);
    clock.End(t0 + 12ms);
    clock.End(t0 + 20ms);  // nothing under way

    // Stops the test on a wrong count, because the loop below indexes three entries.
    ASSERT_EQ(clock.phases().size(), 3u);
    const MeltPhase phases[] = {MeltPhase::Dividing(), MeltPhase::Pass(1, 2), MeltPhase::Pass(2, 2)};
    const double milliseconds[] = {5, 3, 3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clock.phases()[i].phase, phases[i]);
        EXPECT_DOUBLE_EQ(clock.phases()[i].milliseconds, milliseconds[i]);
    }
}

TEST(ProgressLineTest, RendersCaptionBarAndClampedPercentage) {
    // The bar has 30 cells, so 50 percent fills 15. The number is padded to three columns, which
    // keeps the width the same from 0 to 100.
    EXPECT_EQ(ProgressLine::Render("Dividing", 50), "Dividing [###############...............]  50%");
    EXPECT_EQ(ProgressLine::Render("Pass 3/5", 0), "Pass 3/5 [..............................]   0%");
    EXPECT_EQ(ProgressLine::Render("Pass 3/5", 100), "Pass 3/5 [##############################] 100%");
    EXPECT_EQ(ProgressLine::Render("x", -5), ProgressLine::Render("x", 0));
    EXPECT_EQ(ProgressLine::Render("x", 150), ProgressLine::Render("x", 100));
}

// A file in place of the terminal: what the line drew, as bytes.
class CapturedTerminal {
public:
    // folder_ is declared before file_, so the folder exists when fopen runs and is destroyed only
    // after the destructor has closed the file.
    CapturedTerminal() : file_(std::fopen((folder_ / "terminal").c_str(), "wb")) {}
    ~CapturedTerminal() { std::fclose(file_); }
    std::FILE* file() { return file_; }
    // What was written since the last call.
    std::string Take() {
        // The file is read back by its path, so bytes still in the stdio buffer would be missed
        // without this flush.
        std::fflush(file_);
        const std::string all = folder_.Read("terminal");
        // taken_ is the length already handed out; the file itself keeps growing and is read whole
        // each time.
        std::string text = all.substr(taken_);
        taken_ = all.size();
        return text;
    }

private:
    clitest::TemporaryFolder folder_;
    std::FILE* file_;
    std::size_t taken_ = 0;
};

// The bytes of one redraw. Built up piece by piece: g++ 12 warns falsely
// (-Wrestrict) about "\r" + text.
std::string Drawn(const std::string& caption, int percent) {
    // The carriage return goes back to the first column, and the closing escape sequence erases to
    // the end of the line, so a shorter text leaves no rest of a longer one.
    std::string bytes = "\r";
    bytes += ProgressLine::Render(caption, percent);
    bytes += "\x1b[K";
    return bytes;
}

TEST(ProgressLineTest, DrawsEachPhaseFromZeroAndRedrawsOnlyWhenTheTextChanges) {
    CapturedTerminal terminal;
    {
        // The inner scope ends the line's life before the last Take, while the terminal it draws
        // on is still open.
        ProgressLine line(terminal.file());
        line.SetPercent(10);
        EXPECT_EQ(terminal.Take(), "") << "no phase yet";

        line.Show("Dividing");
        EXPECT_EQ(terminal.Take(), Drawn("Dividing", 0));
        line.SetPercent(0);
        EXPECT_EQ(terminal.Take(), "") << "same text";
        // Both calls are read in one Take, which checks that the finished bar is drawn before the
        // next caption replaces it.
        line.SetPercent(100);
        line.Show("Pass 1/2");
        EXPECT_EQ(terminal.Take(), Drawn("Dividing", 100) + Drawn("Pass 1/2", 0)) << "a new phase starts at 0";

        line.Clear();
        EXPECT_EQ(terminal.Take(), "\r\x1b[K");
        line.Clear();
        EXPECT_EQ(terminal.Take(), "") << "nothing left to remove";
        // Before Clear this percentage was already on show, and setting it again would have drawn
        // nothing. Clear has to forget the last text as well as erase it.
        line.SetPercent(0);
        EXPECT_EQ(terminal.Take(), Drawn("Pass 1/2", 0)) << "after Clear the same text is drawn again";
    }
    EXPECT_EQ(terminal.Take(), "\r\x1b[K") << "destruction removes the line";
}

// One triangle: one face to divide, then seven vertices in each pass.
TEST(CommandLineMeltTest, TimesEveryPhaseAndShowsEachFromZeroUntilTheRunEnds) {
    vornhost::MeshData triangle;
    // Dividing gives the 3 corners, 3 edge midpoints and 1 centroid: the 7 vertices that each pass
    // moves through.
    triangle.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    triangle.faces.push_back({{{0, 0}, {1, 0}, {2, 0}}});
    MeltOptions options;
    options.passes = 2;

    CapturedTerminal terminal;
    // Declared after the terminal, so it is destroyed first and can still write its last bytes.
    ProgressLine line(terminal.file());
    PhaseClock clock;
    WorkerPool workers(1);
    MeltInHost(triangle, options, workers, line, clock);

    std::vector<MeltPhase> timed;
    for (const PhaseClock::Phase& phase : clock.phases()) timed.push_back(phase.phase);
    // The clock and the progress line are fed by the same run, so the phases here must match the
    // captions expected below.
    EXPECT_EQ(timed, (std::vector<MeltPhase>{MeltPhase::Dividing(), MeltPhase::Pass(1, 2), MeltPhase::Pass(2, 2)}));

    std::string expected = Drawn("Dividing", 0) + Drawn("Dividing", 100);
    for (const char* pass : {"Pass 1/2", "Pass 2/2"}) {
        // Seven values for seven vertices: k * 100 / 6 rounded down for k from 0 to 6, so 16.67
        // becomes 16 and 66.67 becomes 66.
        for (int percent : {0, 16, 33, 50, 66, 83, 100}) expected += Drawn(pass, percent);
    }
    // The line object is still alive at this point, so the melt itself has to clear the display;
    // the destructor cannot have done it.
    expected += "\r\x1b[K";
    EXPECT_EQ(terminal.Take(), expected);
}

TEST(AtomicFileTest, CommitReplacesTheTargetWithTheCompleteFile) {
    const clitest::TemporaryFolder folder;
    folder.Write("out.obj", "old\n");
    {
        AtomicFile file(folder / "out.obj");
        // The bytes go through the raw descriptor, with no stdio buffer between this call and the
        // file.
        ASSERT_EQ(WriteSome(file.fd(), "new\n", 4), 4);
        EXPECT_EQ(folder.Read("out.obj"), "old\n") << "untouched until the commit";
        EXPECT_EQ(folder.List().size(), 2u) << "the temporary file lies beside the target";
        file.Commit();
    }
    // Read after the scope has closed, so this also shows that the destructor leaves a committed
    // file alone.
    EXPECT_EQ(folder.Read("out.obj"), "new\n");
    EXPECT_EQ(folder.List(), std::vector<std::string>{"out.obj"});
}

TEST(AtomicFileTest, WithoutCommitNothingIsLeft) {
    const clitest::TemporaryFolder folder;
    folder.Write("out.obj", "old\n");
    {
        // Leaving the scope without Commit stands for a run that failed halfway: the temporary
        // file must go and the old target must keep its content.
        AtomicFile file(folder / "out.obj");
        ASSERT_EQ(WriteSome(file.fd(), "partial", 7), 7);
    }
    EXPECT_EQ(folder.Read("out.obj"), "old\n");
    EXPECT_EQ(folder.List(), std::vector<std::string>{"out.obj"});

    { AtomicFile file(folder / "new.obj"); }
    // With no earlier target, an abandoned write must not create one, not even an empty file.
    EXPECT_FALSE(folder.Exists("new.obj"));
}

TEST(AtomicFileTest, FailuresNameTheTarget) {
    const clitest::TemporaryFolder folder;
    try {
        // The folder does not exist, so the constructor already throws. The message has to carry
        // the path the caller gave, not that of the temporary file.
        AtomicFile file(folder / "missing/out.obj");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot write " + (folder / "missing/out.obj") + ": No such file or directory");
    }
}

}  // namespace
