#pragma once
// What the host's status line tells a user: the server, the user, the connection, the last error.

#include <functional>
#include <string>
#include <vector>

namespace hs {

enum class StatusField { kServer, kUser, kConnection, kLastError };

// The status facts the plug-ins report (UTF-8, one short sentence each), journaled under "status"
// when they change. Observers run on the main thread after each change. Main thread only.
class HostStatus {
public:
  using Observer = std::function<void()>;

  void Set(StatusField field, const std::string& text);
  const std::string& Get(StatusField field) const;
  // The observer runs after every change until RemoveObserver with the returned number.
  int AddObserver(Observer observer);
  void RemoveObserver(int number);

private:
  std::string fields_[4];
  std::vector<std::pair<int, Observer>> observers_;
  int nextObserver_ = 1;
};

// For plug-ins: sets a field of the running host's status line; does nothing without a host.
void SetHostStatus(StatusField field, const std::string& text);

}  // namespace hs
