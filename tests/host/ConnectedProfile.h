#pragma once
// What an interactive zelhost needs to start as an editor's client: zel_simserver with the
// interactive data set (its local client service hands the client the editor's session at start)
// and a profile that names it, with every palette of the UI plug-in remembered as open.

#include "testing/FreeLoopbackPort.h"
#include "testing/dataset/SimServerProcess.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hosttest {

// The UI plug-in's palettes, as its Window menu names them.
inline const std::vector<std::string>& PaletteNames() {
  static const std::vector<std::string> names = {"Annotations",       "Content",      "DAM",
                                                 "Import",            "Object Properties", "Template Box",
                                                 "Tool Information"};
  return names;
}

// Every palette remembered as open (side by side), as the host restores them at start-up.
inline void RememberEveryPaletteOpen(const std::filesystem::path& profile) {
  std::filesystem::create_directories(profile / ".zelhost");
  std::ofstream remembered(profile / ".zelhost" / "palettes");
  int x = 0;
  for (const std::string& name : PaletteNames()) {
    remembered << name << "\t" << x << "\t40\t300\t400\n";
    x += 140;
  }
}

// zel_simserver (ZEL_SIMSERVER_PROGRAM) serving the interactive data set on free loopback ports,
// with its local client service; stopped with the object.
class ConnectedServer {
public:
  explicit ConnectedServer(const std::filesystem::path& folder)
      : process_({ZEL_SIMSERVER_PROGRAM, "--port", "0", "--data-set", "interactive", "--client-service", "0",
                  "--events", (folder / "server-events.log").string(), "--store-folder", (folder / "store").string()}) {
    port_ = PortOf(process_.FirstLine(60), "port ");
    clientServicePort_ = port_ != 0 ? PortOf(process_.FirstLine(60), "client-service port ") : 0;
  }

  bool Started() const { return port_ != 0 && clientServicePort_ != 0; }

  // The client's configuration in the profile: this server, its local client service, a local
  // listener of the client's own (mode 0600: it is where a password would be kept).
  void WriteClientConfiguration(const std::filesystem::path& profile) const {
    const std::filesystem::path file = profile / "ZelClient.cfg";
    {
      std::ofstream out(file);
      out << "[HOST]\nHost=127.0.0.1\nPort=" << port_ << "\nScheme=http\nConnectTimeout=5\nIOTimeout=30\n"
          << "LocalPort1=" << FreeLoopbackPort() << "\nLocalPort2=" << clientServicePort_ << "\n"
          << "[ZelENGINE]\nEngineMode=false\nHost=127.0.0.1\nPort=" << FreeLoopbackPort() << "\n";
    }
    ::chmod(file.c_str(), 0600);
  }

private:
  static int PortOf(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0 ? std::atoi(line.c_str() + prefix.size()) : 0;
  }

  SimServerProcess process_;
  int port_ = 0;
  int clientServicePort_ = 0;
};

}  // namespace hosttest
