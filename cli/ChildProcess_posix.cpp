/*
 * Starts a child with posix_spawn, collects its two outputs through pipes and turns its wait
 * status into a shell-style exit code. RunProgram polls both pipes together until each has ended,
 * looking for an interrupt between polls, and only then waits for the child.
 */
#include "cli/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cli/Interrupt.h"

extern char** environ;

namespace {

// The error is a parameter because posix_spawn returns its code instead of setting errno.
[[noreturn]] void FailBecause(const std::string& what, int error) {
    throw std::runtime_error("cannot start a child process: " + what + ": " + std::strerror(error));
}

// Both ends close on exec: a child started by another thread at the same
// time must not hold this child's pipes open.
struct Pipe {
    // -1 marks a closed end, so closing twice does nothing and the destructor closes whatever is
    // left, also when a later step throws.
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) FailBecause("pipe", errno);
        read = ends[0];
        write = ends[1];
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        if (read >= 0) close(read);
        read = -1;
    }
    void CloseWrite() {
        if (write >= 0) close(write);
        write = -1;
    }
};

// Reads what is there; closes the pipe at its end.
void ReadAvailable(Pipe& pipe, std::string& into) {
    char buffer[65536];
    const ssize_t count = read(pipe.read, buffer, sizeof(buffer));
    if (count > 0) {
        // An interrupted read falls through both branches and leaves the pipe open for the next
        // round.
        into.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
        pipe.CloseRead();
    }
}

}  // namespace

std::string ThisProgram() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path without saying so, hence a result that fills the buffer is
    // refused.
    if (length < 0 || static_cast<std::size_t>(length) >= path.size()) FailBecause("/proc/self/exe", errno);
    path.resize(static_cast<std::size_t>(length));
    return path;
}

ChildRun RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    Pipe out;
    Pipe err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The duplicate loses the close-on-exec flag, so the child keeps 1 and 2 while the pipe's own
    // descriptors close.
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) FailBecause(program, error);
    // While the parent held a write end, its read end would never report the end.
    out.CloseWrite();
    err.CloseWrite();

    ChildRun run;
    bool passedOn = false;
    // Both pipes are drained in turn; a child blocked on a full one could not finish the other.
    while (out.read >= 0 || err.read >= 0) {
        if (!passedOn && InterruptRequested()) {
            // The child has not been waited for yet, so its id cannot have passed to another
            // process.
            kill(pid, SIGINT);
            passedOn = true;
        }
        // poll skips a negative descriptor, so a pipe already closed needs no special case.
        pollfd watched[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        // The timeout lets an interrupt that another thread received be seen.
        if (poll(watched, 2, 100) <= 0) continue;
        // Tests for any event, since a hang-up without data must also lead to the read that closes
        // the pipe.
        if (watched[0].revents != 0) ReadAvailable(out, run.standardOutput);
        if (watched[1].revents != 0) ReadAvailable(err, run.standardError);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
        // SIGINT, number 2, becomes 130.
        run.exitCode = 128 + run.signal;
    } else {
        run.exitCode = WEXITSTATUS(status);
    }
    return run;
}
