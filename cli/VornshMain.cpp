// vornsh: the melt of the tool window as a command, and a report before it.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "bridge/Exception.h"
#include "cli/BatchRun.h"
#include "cli/InspectCommand.h"
#include "cli/MeltCommand.h"
#include "cli/MeltOptions.h"
#include "mesh/MeshErrors.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;  // 128 + SIGINT, as shells report it

// Both commands read the input and run the subdivision alike, and so fail alike.
int Run(const std::function<MeltOutcome()>& command) {
    try {
        if (command() == MeltOutcome::Interrupted) {
            std::fprintf(stderr, "vornsh: interrupted; nothing written\n");
            return kExitInterrupted;
        }
        return 0;
    } catch (const EOutOfMemory& e) {
        // "Out of memory while building ...", in lower case as the command's messages are.
        std::string text = e.Message();
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        std::fprintf(stderr, "vornsh: %s\n", text.c_str());
    } catch (const Exception& e) {
        std::fprintf(stderr, "vornsh: the melt failed: %s: %s\n", e.ClassName(), e.Message().c_str());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vornsh: out of memory\n");
    } catch (const std::exception& e) {  // ObjError, file errors, meshes the host cannot hold
        std::fprintf(stderr, "vornsh: %s\n", e.what());
    }
    return kExitFailure;
}

int MeltBatch(const MeltOptions& options, const std::vector<std::string>& commandLine) {
    BatchOutcome outcome;
    try {
        outcome = RunBatch(options, commandLine);
    } catch (const std::exception& e) {  // nowhere to write, or no child to start
        std::fprintf(stderr, "vornsh: %s\n", e.what());
        return kExitFailure;
    }
    switch (outcome) {
        case BatchOutcome::AllDone: return 0;
        case BatchOutcome::SomeFailed: return kExitFailure;
        case BatchOutcome::Interrupted:
            std::fprintf(stderr, "vornsh: interrupted; the files not melted are not written\n");
            return kExitInterrupted;
    }
    return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (const auto* help = std::get_if<HelpRequest>(&parsed)) {
        std::fputs(help->text.c_str(), stdout);
        return 0;
    }
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        const char* const command = argc > 1 && std::strcmp(argv[1], "inspect") == 0 ? "inspect" : "melt";
        std::fprintf(stderr, "vornsh: %s\nRun 'vornsh %s --help' for the options.\n", error->message.c_str(), command);
        return kExitUsage;
    }
    if (const auto* inspect = std::get_if<InspectOptions>(&parsed)) {
        return Run([inspect] { return RunInspectCommand(*inspect); });
    }
    const MeltOptions& options = std::get<MeltOptions>(parsed);
    if (options.IsBatch()) return MeltBatch(options, std::vector<std::string>(argv + 1, argv + argc));
    return Run([&options] { return RunMeltCommand(options); });
}
