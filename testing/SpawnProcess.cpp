/*
 * Starts a child program with a chosen environment and output files, then polls for its end. The
 * pid from SpawnProcess goes to WaitForExit, which also accepts the -1 of a failed start.
 */
#include "testing/SpawnProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>
#include <thread>

std::vector<std::string> InheritedEnvironment(const std::vector<std::string>& droppedPrefixes)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool dropped = false;
        // rfind limited to position 0 is a starts-with test: the prefix "LC_" drops "LC_ALL=C".
        for (const std::string& prefix : droppedPrefixes)
            dropped = dropped || text.rfind(prefix, 0) == 0;
        if (!dropped)
            environment.push_back(text);
    }
    return environment;
}

SpawnedProcess SpawnProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment, const std::filesystem::path& outputFolder)
{
    // posix_spawnp wants char* arrays ended by a null pointer, so they point into copies that must
    // stay unchanged until the call.
    std::vector<std::string> environmentCopy = environment;
    std::vector<char*> envp;
    for (std::string& text : environmentCopy)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argumentsCopy = arguments;
    std::vector<char*> argv;
    for (std::string& argument : argumentsCopy)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int flags = O_WRONLY | O_CREAT | O_TRUNC;
    posix_spawn_file_actions_addopen(&actions, 1, (outputFolder / "host.out").c_str(), flags, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (outputFolder / "host.err").c_str(), flags, 0600);
    SpawnedProcess result;
    const int spawned = posix_spawnp(&result.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The error number is the return value, not errno; the pid is unspecified then, hence the
    // reset.
    if (spawned != 0) {
        result.pid = -1;
        result.error = "cannot run " + program.string() + ": " + std::generic_category().message(spawned);
    }
    return result;
}

std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds timeout)
{
    // waitpid reads 0 and -1 as "any of several children" and could reap another one.
    if (pid <= 0)
        return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        int status = 0;
        // WNOHANG gives 0 while the child runs; a child killed by signal 9 yields 137.
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Checked after the poll, so a zero timeout still looks once.
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (true);
}
