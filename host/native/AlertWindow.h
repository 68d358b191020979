#pragma once
// A modal alert shown as a window of the host's own.

#include "host/base/HostTypes.h"
#include "host/native/NativeButton.h"
#include "host/native/NativeEvent.h"

#include <optional>
#include <string>
#include <vector>

namespace hs {

class EventLoop;
class NativeCanvas;
class NativeWindows;

// The lines of the UTF-8 text as shown in the width: broken at spaces (a word longer than the width
// at a character), and at every line feed.
std::vector<std::string> WrapText(const NativeCanvas& canvas, const std::string& utf8, int32 width);

// A dialog window (transient for the owner, else centred on the screen) with the message wrapped
// to its width and up to three buttons in a row on the right. Return presses the default button,
// Escape and the window's close box answer with the cancel button, Tab moves the focus among the
// buttons and Space presses the focused one; a click presses the button under the pointer.
// RunModal keeps the host's main loop dispatching (the plug-ins' toolkit too) until a button is
// pressed. Main thread only.
class AlertWindow final : public NativeEventSink {
public:
  // The window's colours as 0xRRGGBB: its background, the text, the bar under the buttons and the
  // line above it. The defaults are light.
  struct Colours {
    uint32 background = 0xFAFAFA;
    uint32 text = 0x1A1A1A;
    uint32 buttonBar = 0xEEEEEE;
    uint32 separator = 0xD4D4D4;
  };

  // Buttons are 1-based; empty texts are absent buttons (with none, a single "OK"). The default
  // and cancel numbers are taken to the nearest present button.
  AlertWindow(NativeWindows& windows, std::string title, std::string message, std::vector<std::string> buttons,
              int16 defaultButton, int16 cancelButton);
  ~AlertWindow() override;
  AlertWindow(const AlertWindow&) = delete;
  AlertWindow& operator=(const AlertWindow&) = delete;

  // The colours it paints with from now on.
  void SetColours(const Colours& colours) { colours_ = colours; }
  // The mark in a column left of the text, as the plug-ins' message boxes show it: a warning
  // triangle with "!" (kWarning, kError) or a circle with "i" (kInformation), 64 pixels square, in a
  // light tint of orange or teal. Set before Open.
  enum class Icon { kNone, kWarning, kError, kInformation };
  void SetIcon(Icon icon) { icon_ = icon; }
  // A line in bold above the message (the plug-ins' boxes show their name there); empty for none.
  // Set before Open.
  void SetHeading(std::string heading) { heading_ = std::move(heading); }
  // Creates and maps the window; false when the host has no display.
  bool Open(uint64 owner);
  // Runs nested iterations of the loop until a button is pressed and returns its number. When the
  // loop was running and stops meanwhile (a stop signal), or the window goes away, it answers with
  // the cancel button.
  int16 RunModal(EventLoop& loop);

  uint64 GetWindow() const { return window_; }
  std::optional<int16> GetAnswer() const { return answer_; }
  // True once the window was first exposed (painted on the screen).
  bool WasExposed() const { return exposed_; }
  // The rectangle of the button of the number in the window; false when it is absent.
  bool ButtonRect(int16 number, int32& x, int32& y, int32& width, int32& height) const;

  void OnNativeEvent(const NativeEvent& event) override;

private:
  struct Slot {
    NativeButton button;
    int16 number = 0;
  };
  void Layout(const NativeCanvas& measure);
  void Paint();
  void PaintIcon(NativeCanvas& canvas) const;
  int32 TextLeft() const;
  void Press(std::size_t slot);
  std::size_t SlotOf(int16 number) const;

  NativeWindows& windows_;
  std::string title_;
  std::string message_;
  std::vector<Slot> slots_;
  std::vector<std::string> lines_;
  std::size_t defaultSlot_ = 0;
  std::size_t cancelSlot_ = 0;
  std::size_t focusSlot_ = 0;
  std::optional<std::size_t> pressedSlot_;
  std::optional<int16> answer_;
  uint64 window_ = 0;
  int32 width_ = 0;
  int32 height_ = 0;
  bool exposed_ = false;
  Colours colours_;
  Icon icon_ = Icon::kNone;
  std::string heading_;
};

}  // namespace hs
