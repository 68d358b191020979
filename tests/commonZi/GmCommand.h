#pragma once
// Runs GraphicsMagick's own command line on files a test wrote.

#include <cstdio>
#include <memory>
#include <string>

namespace zitest {

/** The output (standard output and error) of `gm` with the arguments, without its final line
    break. The arguments are the test's own, quoted by the caller. */
inline std::string RunGm(const std::string& arguments)
{
    const std::string command = "gm " + arguments + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

}  // namespace zitest
