// zelhost: the host stand-in as a process, running the plug-ins given on its command line.

#include "host/runner/HostRunner.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  auto options = hs::HostRunner::ParseArguments(arguments, error);
  if (!options) {
    std::fprintf(stderr, "zelhost: %s\n%s\n", error.c_str(), hs::HostRunner::Usage().c_str());
    return hs::HostRunner::kExitUsage;
  }
  return hs::HostRunner::Run(*options);
}
