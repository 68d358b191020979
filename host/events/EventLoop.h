#pragma once
// The running host's main loop, as the windows, dialogs and alerts beneath the host use it.

namespace hs {

// A modal dialog or alert runs nested iterations of the main loop until it is answered or the loop
// stops; the main window stops the loop when it closes; progress and alerts show only when a
// person is there (interactive). The host's main loop is the one implementation; the host sets it
// for its lifetime.
class EventLoop {
public:
  // The running host's loop, or null while no host runs.
  static EventLoop* Running();
  static void SetRunning(EventLoop* running);
  // The process's nudge (an event counter that WakeMainLoop counts up), created on first use and
  // kept open for the life of the process; -1 when it could not be made.
  static int NudgeDescriptor();

  virtual bool IsRunning() const = 0;
  virtual bool IsInteractive() const = 0;
  // A stop signal has been seen (the loop ends; modal loops answer cancel).
  virtual bool StopSignalled() const = 0;
  virtual void Stop(int exitCode = 0) = 0;
  // One dispatch and one wait, for a host modal loop.
  virtual void RunNestedIteration() = 0;
  // 1 in a top-level dispatch, more in nested ones, 0 outside any.
  virtual int GetDispatchDepth() const = 0;

protected:
  ~EventLoop() = default;
};

// Any thread: ends the main loop's current wait between dispatches, or the next one, so the next
// dispatch runs at once (for work handed over by another thread). Never blocks; harmless when no
// loop runs.
void WakeMainLoop();

}  // namespace hs
