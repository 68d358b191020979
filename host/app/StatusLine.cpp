/*
 * Draws the host's status in a child window, facts at the left and a message at the right. Place
 * gives the line its width and paints it; until then the width is 0 and Paint returns at once.
 * Later status changes and expose events paint again from the current status values, as no text is
 * cached. The window system and the status object are held by reference and must outlive the line,
 * whose destructor unregisters from both.
 */
#include "host/app/StatusLine.h"

#include "host/app/InterfaceTheme.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeWindows.h"
#include "host/views/HostStatus.h"

#include <algorithm>

namespace hs {

namespace {

constexpr int32 kStatusPadding = 8;
constexpr const char* kStatusDot = "  \xC2\xB7  ";

}  // namespace

StatusLine::StatusLine(NativeWindows& windows, uint64 parent, HostStatus& status, KeyHandler keys)
    : windows_(windows), status_(status), keys_(std::move(keys)) {
  window_ = windows_.CreateChild(parent, 0, 0, 1, 1);
  // Without a window there is no canvas and no observer, and Paint does nothing.
  if (!window_) return;
  canvas_ = std::make_unique<NativeCanvas>(windows_, window_);
  height_ = canvas_->LineHeight() + 8;
  windows_.Listen(window_, this);
  observer_ = status_.AddObserver([this] { Paint(); });
}

StatusLine::~StatusLine() {
  // The observer captured this, so it must go before the object does; 0 means none was registered.
  if (observer_) status_.RemoveObserver(observer_);
  if (!window_) return;
  windows_.Unlisten(window_);
  canvas_.reset();
}

void StatusLine::Place(int32 y, int32 width) {
  width_ = width;
  windows_.MoveResize(window_, 0, y, width_, height_);
  Paint();
}

std::string StatusLine::GetText() const {
  const std::string& server = status_.Get(StatusField::kServer);
  const std::string& user = status_.Get(StatusField::kUser);
  const std::string& connection = status_.Get(StatusField::kConnection);
  return "Server: " + (server.empty() ? std::string("none") : server) + kStatusDot + "User: " +
         (user.empty() ? std::string("not logged in") : user) + kStatusDot + (connection.empty() ? std::string("Offline") : connection);
}

void StatusLine::Paint() {
  if (!canvas_ || width_ <= 0) return;
  const InterfaceTheme theme = InterfaceTheme::Current();
  if (!canvas_->Begin(width_, height_, theme.background)) return;
  canvas_->Line(0, 0, width_, 0, theme.line);
  const int32 baseline = (height_ - canvas_->LineHeight()) / 2 + canvas_->Ascent() + 1;
  const std::string facts = GetText();
  // The last error, else the last notice, at the right.
  const std::string& error = status_.Get(StatusField::kLastError);
  const std::string& message = error.empty() ? status_.Get(StatusField::kNotice) : error;
  // The facts keep at least half the line; the message takes the rest. Facts longer than the line
  // (a long reason for working standalone) end in an ellipsis before the padding.
  int32 factsWidth = std::min(canvas_->TextWidth(facts), std::max(width_ - 2 * kStatusPadding, 0));
  // Three paddings: left, between and right. At width 424 the half is (424 - 24) / 2 = 200: facts
  // 300 wide are cut to 200 and leave 200 for the message, while facts 100 wide leave it 300.
  if (!message.empty()) factsWidth = std::min(factsWidth, std::max((width_ - 3 * kStatusPadding) / 2, 0));
  canvas_->Text(kStatusPadding, baseline, canvas_->Elide(facts, factsWidth), theme.text);
  if (!message.empty()) {
    const int32 room = width_ - factsWidth - 3 * kStatusPadding;
    const std::string shown = canvas_->Elide(message, std::max(room, 0));
    // Measured after eliding, so that the shortened text still ends one padding from the right
    // edge.
    canvas_->Text(width_ - kStatusPadding - canvas_->TextWidth(shown), baseline, shown,
                  error.empty() ? theme.text : theme.errorText);
  }
  canvas_->End();
}

void StatusLine::OnNativeEvent(const NativeEvent& event) {
  if (event.kind == NativeEvent::Kind::kExpose) Paint();
  if (event.kind == NativeEvent::Kind::kKeyDown && keys_) keys_(event);
}

}  // namespace hs
