#pragma once
// A fresh host for one test.

#include "host/runtime/Host.h"

#include <filesystem>
#include <memory>

namespace hs {

class IPlugIn;
class Journal;

// Creates a host with a fresh session on construction and shuts it down (closing the libraries
// it loaded) on destruction, so that a test can run several hosts one after the other. An
// in-process plug-in (an hs::PlugIn object of the test binary, whose registration list is the
// test binary's) must outlive the TestHost.
class TestHost {
public:
  TestHost();
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  Host& GetHost() { return *host_; }
  Journal& GetJournal();
  Host* operator->() { return host_.get(); }

  bool LoadPlugIn(const std::filesystem::path& file) { return host_->LoadPlugIn(file); }
  bool LoadPlugIn(IPlugIn* plugin, const std::filesystem::path& file = {}) { return host_->LoadPlugIn(plugin, file); }

private:
  std::unique_ptr<Host> host_;
};

}  // namespace hs
