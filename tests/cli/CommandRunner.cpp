/*
 * Starts the program with fork and execv after pointing its standard streams at files or a
 * pseudo-terminal, then turns its wait status and output into values a test can compare. Arguments
 * are prepared in the parent; the child only redirects, changes folder and executes. A child that
 * fails before execv succeeds leaves with status 127, so a setup failure shows up as an exit code.
 */
#include "tests/cli/CommandRunner.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace clitest {

namespace {

// The pointers refer to the strings in args and program, so both must stay alive and unchanged
// until execv. The closing null is the end mark execv requires.
std::vector<char*> Argv(const std::vector<std::string>& args, std::string& program) {
    program = VORNSH_PROGRAM;
    std::vector<char*> argv{program.data()};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

void Redirect(const std::string& path, int flags, int target) {
    const int fd = open(path.c_str(), flags, 0644);
    // _exit skips exit handlers and stdio flushing, which would otherwise run in the child on
    // state copied from the test process.
    if (fd < 0 || dup2(fd, target) < 0) _exit(127);
    close(fd);
}

}  // namespace

RunningCommand::RunningCommand(const TemporaryFolder& folder, const std::vector<std::string>& args,
                               const std::string& input, long addressSpaceMegabytes) {
    captures_.Write("in", input);
    std::string program;
    std::vector<char*> argv = Argv(args, program);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        if (addressSpaceMegabytes > 0) {
            // Megabytes to bytes: 512 << 20 is 536870912.
            const auto bytes = static_cast<rlim_t>(addressSpaceMegabytes) << 20;
            const rlimit limit{bytes, bytes};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
        }
        Redirect(captures_ / "in", O_RDONLY, STDIN_FILENO);
        Redirect(captures_ / "out", O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        Redirect(captures_ / "err", O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
        if (chdir(folder.path().c_str()) != 0) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
}

CommandResult RunningCommand::Finish() {
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so only EINTR is retried.
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    CommandResult result;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.out = captures_.Read("out");
    result.err = captures_.Read("err");
    return result;
}

CommandResult RunVornsh(const TemporaryFolder& folder, const std::vector<std::string>& args, const std::string& input,
                        long addressSpaceMegabytes) {
    // The temporary lives until the end of this expression, so its captures_ folder is still there
    // while Finish reads it.
    return RunningCommand(folder, args, input, addressSpaceMegabytes).Finish();
}

std::string RunVornshOnTerminal(const TemporaryFolder& folder, const std::vector<std::string>& args) {
    std::string program;
    std::vector<char*> argv = Argv(args, program);
    int terminal = -1;
    // forkpty makes the terminal all three standard streams of the child; the two redirections
    // below leave only standard error on it.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) throw std::runtime_error("forkpty failed");
    if (pid == 0) {
        Redirect("/dev/null", O_RDONLY, STDIN_FILENO);
        Redirect("/dev/null", O_WRONLY, STDOUT_FILENO);
        if (chdir(folder.path().c_str()) != 0) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    std::string shown;
    char block[4096];
    for (;;) {
        // Reading comes before waitpid, because a child that fills the terminal's buffer would
        // block while the parent waited for it.
        const ssize_t got = read(terminal, block, sizeof block);
        if (got > 0) {
            shown.append(block, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;  // EIO once the program has closed its side
        }
    }
    close(terminal);
    int status = 0;
    waitpid(pid, &status, 0);
    // The mark goes into the returned text, so a comparison with the expected display also fails
    // when the program did.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) shown += "\n[vornsh failed]";
    return shown;
}

}  // namespace clitest
