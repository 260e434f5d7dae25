/*
 * Runs one child process per input on a few threads and sums up the results. The threads share one
 * Batch: each claims the next index, runs the child without holding the lock, then reports and
 * tallies under it. A child sends its face counts back as one line on standard output, written by
 * ReportBatchFileCounts and parsed in RunFile, so the two formats must match.
 */
#include "cli/BatchRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "cli/ChildProcess.h"
#include "cli/FileAccess.h"
#include "cli/Interrupt.h"

namespace {

// 128 + 2, the shell's code for SIGINT, which RunProgram also gives for a child that this signal
// ended on POSIX.
constexpr int kInterruptedExit = 130;

// Counts only inputs whose child was tried; those never begun appear in no field.
struct Tally {
    std::size_t done = 0;
    std::size_t failed = 0;
    std::size_t interrupted = 0;
    unsigned long long facesIn = 0;
    unsigned long long facesOut = 0;
};

// Keeps references to the options and the command line, so both must outlive it.
class Batch {
public:
    Batch(const MeltOptions& options, const std::vector<std::string>& commandLine)
        : options_(options), commandLine_(commandLine), program_(ThisProgram()) {}

    void RunFiles() {
        // The atomic increment gives each index to one thread. An index claimed just as an
        // interrupt is seen is dropped and ends up among the files not melted.
        std::size_t index;
        while ((index = next_++) < options_.inputs.size() && !InterruptRequested()) RunFile(index);
    }

    // Takes no lock, so call it only after the other threads have joined.
    Tally tally() const { return tally_; }

private:
    void RunFile(std::size_t index) {
        std::vector<std::string> arguments = commandLine_;
        arguments.insert(arguments.end(), {"--batch-file", std::to_string(index)});
        const std::string& input = options_.inputs[index];
        ChildRun run;
        try {
            run = RunProgram(program_, arguments);
        } catch (const std::runtime_error& e) {
            // A child that could not start is reported like one that failed; an exception leaving
            // a thread would end the whole program.
            run.exitCode = 1;
            run.standardError = std::string("vornsh: ") + e.what() + "\n";
        }
        std::size_t facesIn = 0;
        std::size_t facesOut = 0;
        // Exit code 0 alone is not enough: without both counts the file is treated as failed.
        const bool done = run.exitCode == 0 && std::sscanf(run.standardOutput.c_str(), "faces_in=%zu faces_out=%zu",
                                                           &facesIn, &facesOut) == 2;

        // Covers the child's text and the verdict after it, so that lines about different files do
        // not mix.
        const std::lock_guard<std::mutex> one(reporting_);
        std::fputs(run.standardError.c_str(), stderr);
        if (done) {
            ++tally_.done;
            tally_.facesIn += facesIn;
            tally_.facesOut += facesOut;
        } else if (run.exitCode == kInterruptedExit) {
            ++tally_.interrupted;
        } else {
            ++tally_.failed;
            if (run.signal != 0) {
                std::fprintf(stderr, "vornsh: %s: failed, ended by signal %d\n", input.c_str(), run.signal);
            } else {
                std::fprintf(stderr, "vornsh: %s: failed\n", input.c_str());
            }
        }
        std::fflush(stderr);
    }

    const MeltOptions& options_;
    const std::vector<std::string>& commandLine_;
    const std::string program_;
    std::atomic<std::size_t> next_{0};
    std::mutex reporting_;
    Tally tally_;
};

}  // namespace

BatchOutcome RunBatch(const MeltOptions& options, const std::vector<std::string>& commandLine) {
    // Each file would be melted before its output found no folder.
    std::error_code error;
    if (!std::filesystem::is_directory(options.outputFolder, error)) {
        throw std::runtime_error("there is no folder " + options.outputFolder + " to write into");
    }
    InstallInterruptHandler();
    const auto start = std::chrono::steady_clock::now();
    Batch batch(options, commandLine);
    // The calling thread is one of the runners: 8 jobs for 3 inputs start 2 more threads.
    const std::size_t running = std::min<std::size_t>(options.jobs, options.inputs.size());
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < running; ++i) others.emplace_back([&batch] { batch.RunFiles(); });
    batch.RunFiles();
    for (std::thread& other : others) other.join();

    const Tally tally = batch.tally();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Joins interrupted files with those never started: of 10 inputs, 6 done and 1 failed leave 3.
    const std::size_t notDone = options.inputs.size() - tally.done - tally.failed;
    std::fprintf(stderr, "vornsh: %zu file%s done, %zu failed", tally.done, tally.done == 1 ? "" : "s", tally.failed);
    if (notDone > 0) std::fprintf(stderr, ", %zu not melted", notDone);
    std::fprintf(stderr, "; faces %llu in, %llu out; %.3f s\n", tally.facesIn, tally.facesOut, seconds);
    // An interrupt outranks failures in the outcome.
    if (InterruptRequested() || tally.interrupted > 0) return BatchOutcome::Interrupted;
    return tally.failed > 0 ? BatchOutcome::SomeFailed : BatchOutcome::AllDone;
}

void ReportBatchFileCounts(std::size_t facesIn, std::size_t facesOut) {
    // Two 20-digit counts need 61 characters and the terminator, so the line fits.
    char line[64];
    const int length = std::snprintf(line, sizeof(line), "faces_in=%zu faces_out=%zu\n", facesIn, facesOut);
    for (int written = 0; written < length;) {
        // A write may take only part of the line; the loop sends the rest.
        const long count = WriteSome(kStandardOutput, line + written, static_cast<std::size_t>(length - written));
        if (count <= 0) return;  // the summary then counts the file as failed
        written += static_cast<int>(count);
    }
}
