#pragma once
// Starting a test peer program (zelhost and the like) as a child process.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/** The calling process's environment without the entries that start with any of `droppedPrefixes`. */
std::vector<std::string> InheritedEnvironment(const std::vector<std::string>& droppedPrefixes);

/** The child's pid, or -1 and `error` saying why it did not start. */
struct SpawnedProcess
{
    pid_t pid = -1;
    std::string error;
};

/**
    Runs `program` with `arguments` (argv[0] first) and `environment` ("NAME=value" entries), its
    standard output to "host.out" and its standard error to "host.err" in `outputFolder`. A
    `program` without a slash is looked up on the calling process's PATH.
*/
SpawnedProcess SpawnProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment, const std::filesystem::path& outputFolder);

/**
    The exit code of the child `pid` once it has ended, 128 + the signal's number when a signal ended
    it; none when it still runs after `timeout` or `pid` is not a process's. An ended child is reaped,
    so ask once.
*/
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds timeout);
