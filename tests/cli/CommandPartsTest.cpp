// The command's own parts: phase timing by caption, the progress line, and
// the output file that appears only complete.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "AtomicFile.h"
#include "FileAccess.h"
#include "PhaseClock.h"
#include "ProgressLine.h"
#include "TemporaryFolder.h"

namespace {

using namespace std::chrono_literals;

TEST(PhaseClockTest, EachCaptionTimesItsPhaseUntilTheNextOrTheEnd) {
    PhaseClock clock;
    const PhaseClock::Clock::time_point t0{};
    clock.Begin("Dividing", t0);
    clock.Begin("Pass: 1", t0 + 5ms);
    clock.Begin("Pass: 1", t0 + 6ms);  // the same caption again continues the phase
    clock.Begin("Pass: 2", t0 + 9ms);
    clock.End(t0 + 12ms);
    clock.End(t0 + 20ms);  // nothing under way

    ASSERT_EQ(clock.phases().size(), 3u);
    const char* const captions[] = {"Dividing", "Pass: 1", "Pass: 2"};
    const double milliseconds[] = {5, 4, 3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clock.phases()[i].caption, captions[i]);
        EXPECT_DOUBLE_EQ(clock.phases()[i].milliseconds, milliseconds[i]);
    }
}

TEST(ProgressLineTest, RendersCaptionBarAndClampedPercentage) {
    EXPECT_EQ(ProgressLine::Render("Dividing", 50), "Dividing [###############...............]  50%");
    EXPECT_EQ(ProgressLine::Render("Pass: 3", 0), "Pass: 3 [..............................]   0%");
    EXPECT_EQ(ProgressLine::Render("Pass: 3", 100), "Pass: 3 [##############################] 100%");
    EXPECT_EQ(ProgressLine::Render("x", -5), ProgressLine::Render("x", 0));
    EXPECT_EQ(ProgressLine::Render("x", 150), ProgressLine::Render("x", 100));
}

// A file in place of the terminal: what the line drew, as bytes.
class CapturedTerminal {
public:
    CapturedTerminal() : file_(std::fopen((folder_ / "terminal").c_str(), "wb")) {}
    ~CapturedTerminal() { std::fclose(file_); }
    std::FILE* file() { return file_; }
    // What was written since the last call.
    std::string Take() {
        std::fflush(file_);
        const std::string all = folder_.Read("terminal");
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
    std::string bytes = "\r";
    bytes += ProgressLine::Render(caption, percent);
    bytes += "\x1b[K";
    return bytes;
}

TEST(ProgressLineTest, RedrawsOnlyWhenTheTextChangesAndWhileShown) {
    CapturedTerminal terminal;
    {
        ProgressLine line(terminal.file());
        line.SetCaption("Dividing");
        line.SetPercent(10);
        EXPECT_EQ(terminal.Take(), "") << "hidden";

        line.SetVisible(true);
        EXPECT_EQ(terminal.Take(), Drawn("Dividing", 10));
        line.SetPercent(10);
        line.SetCaption("Dividing");
        EXPECT_EQ(terminal.Take(), "") << "same text";
        line.SetPercent(11);
        EXPECT_EQ(terminal.Take(), Drawn("Dividing", 11));

        line.SetVisible(false);
        EXPECT_EQ(terminal.Take(), "\r\x1b[K");
        line.SetPercent(12);
        EXPECT_EQ(terminal.Take(), "");

        line.SetVisible(true);
        line.SetCaption("Pass: 1");
        line.Clear();
        line.SetPercent(12);
        EXPECT_EQ(terminal.Take(), Drawn("Dividing", 12) + Drawn("Pass: 1", 12) + "\r\x1b[K" + Drawn("Pass: 1", 12))
            << "after Clear the same text is drawn again";
    }
    EXPECT_EQ(terminal.Take(), "\r\x1b[K") << "destruction removes the line";
}

TEST(AtomicFileTest, CommitReplacesTheTargetWithTheCompleteFile) {
    const clitest::TemporaryFolder folder;
    folder.Write("out.obj", "old\n");
    {
        AtomicFile file(folder / "out.obj");
        ASSERT_EQ(WriteSome(file.fd(), "new\n", 4), 4);
        EXPECT_EQ(folder.Read("out.obj"), "old\n") << "untouched until the commit";
        EXPECT_EQ(folder.List().size(), 2u) << "the temporary file lies beside the target";
        file.Commit();
    }
    EXPECT_EQ(folder.Read("out.obj"), "new\n");
    EXPECT_EQ(folder.List(), std::vector<std::string>{"out.obj"});
}

TEST(AtomicFileTest, WithoutCommitNothingIsLeft) {
    const clitest::TemporaryFolder folder;
    folder.Write("out.obj", "old\n");
    {
        AtomicFile file(folder / "out.obj");
        ASSERT_EQ(WriteSome(file.fd(), "partial", 7), 7);
    }
    EXPECT_EQ(folder.Read("out.obj"), "old\n");
    EXPECT_EQ(folder.List(), std::vector<std::string>{"out.obj"});

    { AtomicFile file(folder / "new.obj"); }
    EXPECT_FALSE(folder.Exists("new.obj"));
}

TEST(AtomicFileTest, FailuresNameTheTarget) {
    const clitest::TemporaryFolder folder;
    try {
        AtomicFile file(folder / "missing/out.obj");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot write " + (folder / "missing/out.obj") + ": No such file or directory");
    }
}

}  // namespace
