// zelhost: the host stand-in as a process, running the plug-ins given on its command line.

#include "host/runner/HostRunner.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  // A server that hangs up mid-upload over TLS must fail the call, not end the process: OpenSSL's
  // writes do not pass MSG_NOSIGNAL.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  auto options = hs::HostRunner::ParseArguments(arguments, error);
  if (!options) {
    std::fprintf(stderr, "zelhost: %s\n%s\n", error.c_str(), hs::HostRunner::Usage().c_str());
    return hs::HostRunner::kExitUsage;
  }
  return hs::HostRunner::Run(*options);
}
