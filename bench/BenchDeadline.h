#pragma once
// A deadline for a benchmark program that waits on something outside it (the X server, a peer
// program): a watchdog thread ends the program with a message, and a core for its stacks, when it
// has not ended in time, instead of leaving it waiting for ever. "--deadline=SECONDS" (taken out of
// the arguments before Google Benchmark reads the rest) sets it; the program's own default else.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

class BenchDeadline
{
public:
    BenchDeadline(int& argc, char** argv, std::chrono::seconds fallback) : seconds_(fallback)
    {
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            if (std::strncmp(argv[i], "--deadline=", 11) == 0)
                seconds_ = std::chrono::seconds(std::atoi(argv[i] + 11));
            else
                argv[kept++] = argv[i];
        }
        argc = kept;
        program_ = argc > 0 ? argv[0] : "benchmark";
        watchdog_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (ended_.wait_for(lock, seconds_, [this] { return done_; }))
                return;
            std::fprintf(stderr,
                         "%s: no end after %lld s (--deadline) while %s ran: it waits on something that does not "
                         "answer (the X server, a peer program); ended with a core for its stacks\n",
                         program_.c_str(), static_cast<long long>(seconds_.count()), Running().c_str());
            std::fflush(stderr);
            std::abort();
        });
    }
    ~BenchDeadline()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        watchdog_.join();
    }
    BenchDeadline(const BenchDeadline&) = delete;
    BenchDeadline& operator=(const BenchDeadline&) = delete;

    // What runs now, for the message: the case's name (set by each case as it starts).
    static void SetRunning(std::string what)
    {
        const std::lock_guard<std::mutex> lock(RunningMutex());
        RunningText() = std::move(what);
    }

private:
    static std::mutex& RunningMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::string& RunningText()
    {
        static std::string text = "its set-up";
        return text;
    }
    static std::string Running()
    {
        const std::lock_guard<std::mutex> lock(RunningMutex());
        return RunningText();
    }

    std::chrono::seconds seconds_;
    std::string program_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watchdog_;
};
