#pragma once
// The requests the X server's clients send it, counted as the server sees them (its RECORD
// extension): what a program draws and asks of the display over a span. A busy machine delays the
// requests of a program but adds none, so a bound on them holds whatever else the machine does.
//
// The X headers stay in the source file (they define plain-word macros that clash with the test
// framework's names).

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace xcount {

class XRequestCount {
public:
  // Starts counting the requests that the clients of the windows given (each window's maker: the
  // server records by client) send from now on, on $DISPLAY; with no window, every client's but
  // this object's own connections. Started() tells whether it could (a display with the RECORD
  // extension; the windows exist).
  explicit XRequestCount(const std::vector<unsigned long>& clientsOf = {});
  ~XRequestCount();
  XRequestCount(const XRequestCount&) = delete;
  XRequestCount& operator=(const XRequestCount&) = delete;

  bool Started() const;
  // Ends the count (once the server has passed on every request it handled until then) and gives
  // the requests counted, all clients together; 0 when it did not start. Later calls give the same.
  long long Finish();
  // After Finish: the requests of each client, by its resource base (the high bits of every
  // window it makes), and what they were ("CopyArea 4, PolyFillRectangle 2"), for a failure's
  // message.
  std::string PerClient() const;

  // The windows of a program on $DISPLAY: those whose _NET_WM_PID is the process (the widget
  // toolkit marks every window it makes) and the top-level windows whose name holds `name` (a
  // program's own connection that marks none), to name its clients.
  static std::vector<unsigned long> WindowsOf(int pid, const std::string& name);

  // What the recording thread shares with the caller's (the source file's).
  struct State;

private:
  std::unique_ptr<State> state_;
};

}  // namespace xcount
