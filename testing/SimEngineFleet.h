#pragma once
// Several engines on one simulated content server: zelhost processes in engine mode for load runs.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

/**
    Starts `count` zelhost processes headless with the model plug-in in engine mode, each with a
    profile of its own ("engine-<n>/profile" under the folder, where its standard output and error
    go as well) and a listening port of its own on the loopback address, all logging in to the
    simulated server on `serverPort` with the same engine credentials. Stop ends them with SIGTERM
    (SIGKILL when one has not ended within the wait); the destructor stops what still runs. Not
    copyable.
*/
class SimEngineFleet
{
public:
    struct Settings
    {
        std::filesystem::path folder;
        std::filesystem::path hostProgram;
        std::filesystem::path pluginFile;
        int serverPort = 0;
        std::string user;
        std::string password;
        // The engines' time-out for a server call's reads (HOST.IOTimeout), in seconds.
        int ioTimeoutSeconds = 120;
    };

    explicit SimEngineFleet(Settings settings);
    ~SimEngineFleet();
    SimEngineFleet(const SimEngineFleet&) = delete;
    SimEngineFleet& operator=(const SimEngineFleet&) = delete;

    // Starts `count` more engines; false with ErrorText when one could not be started.
    bool Start(int count);
    // SIGTERM to every engine, then waits up to `wait` for each; true when all ended with code 0.
    bool Stop(std::chrono::milliseconds wait = std::chrono::seconds(60));

    // Ends engine `index` at once (SIGKILL), as a crash would, and waits for it to go.
    void Kill(std::size_t index);

    std::size_t Size() const { return engines_.size(); }
    // The listening port of engine `index` (0 for the first started).
    int Port(std::size_t index) const { return engines_.at(index).port; }
    // What engine `index` wrote to its standard error.
    std::string Errors(std::size_t index) const;
    // Processor seconds (user and system) the running engines have used so far.
    double CpuSeconds() const;
    const std::string& ErrorText() const { return errorText_; }

private:
    struct Engine
    {
        std::filesystem::path folder;
        int port = 0;
        pid_t pid = -1;
    };

    Settings settings_;
    std::vector<Engine> engines_;
    std::string errorText_;
};
