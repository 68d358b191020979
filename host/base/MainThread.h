#pragma once
// The host's main-thread check.

namespace hs {

// The host runs on one thread, recorded when the host is created. Every host entry point checks
// it: a call from another thread aborts with a message in debug builds.
class MainThread {
public:
  static void Record();
  static bool IsCurrent();
  static void Check(const char* where);
};

}  // namespace hs
