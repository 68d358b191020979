/*
 * Runs a one-line text editor in a window of its own and hands the result to a callback. Events
 * arrive in OnNativeEvent, which sends editing keys to Key and turns pointer positions into text
 * offsets with OffsetAt. Both work on the same state, the text with an anchor and a caret as byte
 * offsets, and then repaint. Finish closes the window and gives the answer; from then on window_
 * is 0, which turns further calls of Finish and the destructor into no-ops.
 */
#include "host/app/PathDialog.h"

#include "host/app/InterfaceTheme.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeWindows.h"

#include <algorithm>

namespace hs {

namespace {

// The keypad's keys have symbols of their own, so each is handled beside its counterpart on the
// main keyboard.
constexpr uint32 kDialogReturn = 0xff0d;
constexpr uint32 kDialogKeypadEnter = 0xff8d;
constexpr uint32 kDialogEscape = 0xff1b;
constexpr uint32 kDialogBackSpace = 0xff08;
constexpr uint32 kDialogDelete = 0xffff;
constexpr uint32 kDialogHome = 0xff50;
constexpr uint32 kDialogLeft = 0xff51;
constexpr uint32 kDialogRight = 0xff53;
constexpr uint32 kDialogEnd = 0xff57;
constexpr uint32 kDialogKeypadHome = 0xff95;
constexpr uint32 kDialogKeypadLeft = 0xff96;
constexpr uint32 kDialogKeypadRight = 0xff98;
constexpr uint32 kDialogKeypadEnd = 0xff9c;
constexpr uint32 kDialogKeypadDelete = 0xff9f;

constexpr int32 kFieldLeft = 14;
constexpr int32 kTextLeft = 20;

// In UTF-8 the bytes after a character's first have the form 10xxxxxx. For "é", stored as C3 A9,
// A9 is such a byte and C3 is not.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The character boundary before / after the offset.
std::size_t Previous(const std::string& text, std::size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && IsContinuation(text[at])) --at;
  return at;
}
// Offsets stop at the ends of the text. In "aé", which is three bytes long, Next goes from 1 to 3
// and Previous from 3 back to 1.
std::size_t Next(const std::string& text, std::size_t at) {
  if (at >= text.size()) return text.size();
  ++at;
  while (at < text.size() && IsContinuation(text[at])) ++at;
  return at;
}

}  // namespace

PathDialog::PathDialog(NativeWindows& windows, uint64 owner, const std::string& title, const std::string& prompt,
                       const std::string& initial, Answer answer)
    : windows_(windows), prompt_(prompt), text_(initial), anchor_(0), caret_(initial.size()), answer_(std::move(answer)) {
  // Without an owner, or when its position is not known, the dialog opens at 200, 200.
  int32 x = 200, y = 200;
  if (owner) {
    int32 ox = 0, oy = 0;
    if (windows_.ScreenPosition(owner, ox, oy)) x = ox + 60, y = oy + 60;
  }
  window_ = windows_.CreateTopLevel(NativeWindowRole::kDialog, x, y, width_, height_, title, owner);
  // When no window could be made, GetWindow returns 0 and the callback is not called.
  if (!window_) return;
  canvas_ = std::make_unique<NativeCanvas>(windows_, window_);
  windows_.Listen(window_, this);
  windows_.Map(window_);
  windows_.Raise(window_);
  windows_.Focus(window_);
}

// Destroying an open dialog closes its window without calling the callback. The canvas goes before
// the window it draws on.
PathDialog::~PathDialog() {
  if (!window_) return;
  windows_.Unlisten(window_);
  canvas_.reset();
  windows_.Destroy(window_);
}

// Paint and the hit test for clicks both use this value, so the field reacts where it is drawn.
// The 14 stands in for the line height while there is no canvas.
int32 PathDialog::FieldTop() const { return 22 + (canvas_ ? canvas_->LineHeight() : 14); }

void PathDialog::Paint() {
  if (!canvas_) return;
  const InterfaceTheme theme = InterfaceTheme::Current();
  if (!canvas_->Begin(width_, height_, theme.background)) return;
  const int32 line = canvas_->LineHeight();
  canvas_->Text(kFieldLeft, 14 + canvas_->Ascent(), prompt_, theme.text);
  const int32 fieldY = FieldTop();
  const int32 fieldWidth = width_ - 2 * kFieldLeft;
  canvas_->Fill(kFieldLeft, fieldY, fieldWidth, line + 10, 0xFFFFFF);
  canvas_->Frame(kFieldLeft, fieldY, fieldWidth, line + 10, theme.line);
  // The caret stays in sight: the field scrolls a long path by whole characters.
  const int32 room = fieldWidth - 2 * (kTextLeft - kFieldLeft) - 2;
  // A caret left of the visible part first pulls the scroll offset back to itself. The loop then
  // drops characters on the left until the text up to the caret fits the room, 478 pixels at the
  // width of 520.
  scroll_ = std::min(scroll_, caret_);
  while (scroll_ < caret_ && canvas_->TextWidth(text_.substr(scroll_, caret_ - scroll_)) > room) scroll_ = Next(text_, scroll_);
  // Offsets scrolled out on the left map to the field's left text edge.
  const auto xOf = [&](std::size_t at) {
    return kTextLeft + (at <= scroll_ ? 0 : canvas_->TextWidth(text_.substr(scroll_, at - scroll_)));
  };
  canvas_->SetClip(kFieldLeft + 1, fieldY + 1, fieldWidth - 2, line + 8);
  const std::size_t from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  const int32 baseline = fieldY + 5 + canvas_->Ascent();
  const std::string shown = text_.substr(scroll_);
  canvas_->Text(kTextLeft, baseline, shown, 0x202020);
  // The selected part is painted a second time over the plain text. The length cannot wrap below
  // zero: "to" is at least caret_, and scroll_ was limited to caret_ above.
  if (from != to) {
    const int32 left = xOf(std::max(from, scroll_)), right = xOf(to);
    canvas_->Fill(left, fieldY + 3, right - left, line + 4, theme.highlight);
    canvas_->Text(left, baseline, text_.substr(std::max(from, scroll_), to - std::max(from, scroll_)), theme.highlightText);
  }
  const int32 caretX = xOf(caret_);
  canvas_->Line(caretX, fieldY + 4, caretX, fieldY + line + 6, 0x202020);
  canvas_->ClearClip();
  canvas_->Text(kFieldLeft, height_ - 12, "Return: OK    Escape: Cancel", theme.disabledText, NativeFont::kSmall);
  canvas_->End();
}

// The middle of a character decides: if one spans x 20 to 28, 23 gives the offset before it and 24
// the one after. Widths are measured from the first visible byte, as in Paint. A position left of
// the text gives the first visible offset, one beyond it the end.
std::size_t PathDialog::OffsetAt(int32 x) const {
  if (!canvas_) return caret_;
  std::size_t at = std::min(scroll_, text_.size());
  while (at < text_.size()) {
    const std::size_t next = Next(text_, at);
    const int32 left = kTextLeft + canvas_->TextWidth(text_.substr(scroll_, at - scroll_));
    const int32 right = kTextLeft + canvas_->TextWidth(text_.substr(scroll_, next - scroll_));
    if (x < (left + right) / 2) return at;
    at = next;
  }
  return text_.size();
}

// Without a selection this inserts at the caret. With "abcd", anchor 1 and caret 3, replacing by
// "x" gives "axd" with both offsets at 2.
void PathDialog::ReplaceSelection(const std::string& text) {
  const std::size_t from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  text_.replace(from, to - from, text);
  anchor_ = caret_ = from + text.size();
}

void PathDialog::Key(const NativeEvent& event) {
  const bool shift = (event.modifiers & kNativeShift) != 0;
  const bool control = (event.modifiers & kNativeControl) != 0;
  // Moves the caret; with Shift the selection's anchor stays, else a selection ends at the side
  // the key points to.
  const auto move = [&](std::size_t to) {
    caret_ = to;
    if (!shift) anchor_ = caret_;
  };
  switch (event.keySym) {
    case kDialogHome:
    case kDialogKeypadHome:
      move(0);
      break;
    case kDialogEnd:
    case kDialogKeypadEnd:
      move(text_.size());
      break;
    case kDialogLeft:
    case kDialogKeypadLeft:
      if (!shift && anchor_ != caret_) move(std::min(anchor_, caret_));
      else move(Previous(text_, caret_));
      break;
    case kDialogRight:
    case kDialogKeypadRight:
      if (!shift && anchor_ != caret_) move(std::max(anchor_, caret_));
      else move(Next(text_, caret_));
      break;
    case kDialogBackSpace:
      // With nothing selected, the anchor steps back one character so that the same replacement
      // deletes it. At the start of the text both offsets stay 0 and nothing is removed.
      if (anchor_ == caret_) anchor_ = Previous(text_, caret_);
      ReplaceSelection({});
      break;
    case kDialogDelete:
    case kDialogKeypadDelete:
      if (anchor_ == caret_) anchor_ = Next(text_, caret_);
      ReplaceSelection({});
      break;
    default:
      // Other Ctrl combinations return here, so their letters are not typed into the path.
      if (control) {
        if (event.keySym == 'a' || event.keySym == 'A') {
          anchor_ = 0;
          caret_ = text_.size();
          break;
        }
        return;
      }
      // Keys without text and control characters insert nothing. The cast matters where char is
      // signed: the first byte of "é" would be negative and wrongly count as below 0x20.
      if (event.text.empty() || static_cast<unsigned char>(event.text[0]) < 0x20 || event.text[0] == 0x7f) return;
      ReplaceSelection(event.text);
      break;
  }
  Paint();
}

void PathDialog::OnNativeEvent(const NativeEvent& event) {
  switch (event.kind) {
    case NativeEvent::Kind::kExpose:
      Paint();
      break;
    case NativeEvent::Kind::kClose:
      Finish(std::nullopt);
      break;
    case NativeEvent::Kind::kButtonDown:
      windows_.Focus(window_);
      if (event.button == 1 && canvas_ && event.y >= FieldTop() && event.y < FieldTop() + canvas_->LineHeight() + 10) {
        caret_ = OffsetAt(event.x);
        if (!(event.modifiers & kNativeShift)) anchor_ = caret_;
        dragging_ = true;
        Paint();
      }
      break;
    case NativeEvent::Kind::kMotion:
      if (dragging_) {
        // Only the caret follows the pointer while the anchor stays where the press put it. The
        // field's bounds are not tested, so a drag may go on outside it.
        caret_ = OffsetAt(event.x);
        Paint();
      }
      break;
    case NativeEvent::Kind::kButtonUp:
      dragging_ = false;
      break;
    case NativeEvent::Kind::kKeyDown:
      if (event.keySym == kDialogReturn || event.keySym == kDialogKeypadEnter) {
        // An empty field answers an empty string, which differs from the nullopt of a cancel.
        Finish(text_);
      } else if (event.keySym == kDialogEscape) {
        Finish(std::nullopt);
      } else {
        Key(event);
      }
      break;
    default:
      break;
  }
}

void PathDialog::Finish(std::optional<std::string> path) {
  if (!window_) return;
  windows_.Unlisten(window_);
  canvas_.reset();
  windows_.Destroy(window_);
  window_ = 0;
  // The callback is moved to a local because it may destroy the dialog, and answer_ with it. No
  // member may be touched after the call.
  Answer answer = std::move(answer_);
  answer_ = nullptr;
  if (answer) answer(std::move(path));
}

}  // namespace hs
