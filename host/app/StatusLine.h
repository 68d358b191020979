#pragma once
// The status line along the bottom of the main window.

#include "host/native/NativeEvent.h"

#include <functional>
#include <memory>
#include <string>

namespace hs {

class HostStatus;
class NativeCanvas;
class NativeWindows;

// A child window of the main window telling the server, the user, whether the session is online
// or standalone, and the last error (else the last notice), from the host's status facts; it
// repaints when they change.
// Key events go to the key handler (the main window's shortcuts).
class StatusLine : public NativeEventSink {
public:
  using KeyHandler = std::function<void(const NativeEvent&)>;

  StatusLine(NativeWindows& windows, uint64 parent, HostStatus& status, KeyHandler keys);
  ~StatusLine() override;
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  int32 GetHeight() const { return height_; }
  uint64 GetWindow() const { return window_; }
  void Place(int32 y, int32 width);
  // The line as shown, without the error: e.g. "Server: http://… · User: anna · Online".
  std::string GetText() const;
  void Paint();

  void OnNativeEvent(const NativeEvent& event) override;

private:
  NativeWindows& windows_;
  HostStatus& status_;
  KeyHandler keys_;
  uint64 window_ = 0;
  std::unique_ptr<NativeCanvas> canvas_;
  int observer_ = 0;
  int32 width_ = 0;
  int32 height_ = 22;
};

}  // namespace hs
