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

namespace xcount {

class XRequestCount {
public:
  // Starts counting every request the display's clients send from now on, but those of this
  // object's own connections, on $DISPLAY. Started() tells whether it could (a display with the
  // RECORD extension).
  XRequestCount();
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

  // What the recording thread shares with the caller's (the source file's).
  struct State;

private:
  std::unique_ptr<State> state_;
};

}  // namespace xcount
