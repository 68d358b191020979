#pragma once
// zel_simserver run as a process by the data set's tests: its standard output on a pipe.

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

/** Runs the program with its standard output on a pipe; SIGTERM and wait on destruction (and SIGTERM
    when the test's process ends first). */
class SimServerProcess
{
public:
    explicit SimServerProcess(std::vector<std::string> arguments)
    {
        int pipe[2] = {-1, -1};
        if (::pipe(pipe) != 0)
            return;
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // The program ends with the test's process, also when that one dies without stopping it
            // (a crash, a time-out's kill): a server left behind would hold the test's output open.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                ::_exit(127);
            ::dup2(pipe[1], 1);
            ::close(pipe[0]);
            ::close(pipe[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipe[1]);
        output_ = pipe[0];
    }

    ~SimServerProcess()
    {
        Stop();
        if (output_ >= 0)
            ::close(output_);
    }

    SimServerProcess(const SimServerProcess&) = delete;
    SimServerProcess& operator=(const SimServerProcess&) = delete;

    // The first line the program writes, waiting up to `seconds`; empty when none came.
    std::string FirstLine(int seconds = 60)
    {
        std::string line;
        char byte = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd poller{output_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&poller, 1, static_cast<int>(left.count())) <= 0 ||
                ::read(output_, &byte, 1) != 1 || byte == '\n')
                break;
            line += byte;
        }
        return line;
    }

    // Everything the program writes until it closes its output (at most `seconds`), then its exit
    // status in `status` (-1 when it did not exit normally).
    std::string AllOutput(int& status, int seconds = 60)
    {
        std::string text;
        char block[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        bool ended = false;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd poller{output_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&poller, 1, static_cast<int>(left.count())) <= 0)
                break;
            const ssize_t n = ::read(output_, block, sizeof block);
            if (n <= 0) {
                ended = true;
                break;
            }
            text.append(block, static_cast<std::size_t>(n));
        }
        // A program still running past the deadline is stopped, and counts as failed.
        status = ended ? Wait() : (Stop(), -1);
        return text;
    }

    // Sends the signal to the program (SIGUSR1 lets its held answers go); false when it does not run.
    bool Signal(int signal) { return pid_ > 0 && ::kill(pid_, signal) == 0; }

    // Sends SIGTERM and returns the exit status (-1 when it did not exit normally).
    int Stop()
    {
        if (pid_ <= 0)
            return -1;
        ::kill(pid_, SIGTERM);
        return Wait();
    }

private:
    int Wait()
    {
        if (pid_ <= 0)
            return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    int output_ = -1;
};
