#pragma once
// What the host's status line tells a user: the server, the user, the connection, the last error
// and the last notice.

#include <functional>
#include <string>
#include <vector>

namespace hs {

// The last notice tells what the host just did that a user should know of (a document closed
// without saving); it stands where the last error would, in the plain text colour.
enum class StatusField { kServer, kUser, kConnection, kLastError, kNotice };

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
  std::string fields_[5];
  std::vector<std::pair<int, Observer>> observers_;
  int nextObserver_ = 1;
};

// For plug-ins: sets a field of the running host's status line; does nothing without a host.
void SetHostStatus(StatusField field, const std::string& text);

}  // namespace hs
