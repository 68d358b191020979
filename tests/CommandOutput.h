#pragma once
// What a shell command of a test wrote to its standard output.

#include <cstdio>
#include <memory>
#include <string>

/** Runs the command through the shell and returns its standard output; empty when it cannot start.
    The command is built by the test from fixed text and its own paths. */
inline std::string CommandOutput(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
    std::string output;
    char buffer[4096];
    // Byte for byte: the output may be binary (an archive member, an image).
    for (std::size_t read; pipe && (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, read);
    return output;
}
