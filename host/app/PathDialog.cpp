#include "host/app/PathDialog.h"

#include "host/app/InterfaceTheme.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeWindows.h"

namespace hs {

namespace {

constexpr uint32 kDialogReturn = 0xff0d;
constexpr uint32 kDialogKeypadEnter = 0xff8d;
constexpr uint32 kDialogEscape = 0xff1b;
constexpr uint32 kDialogBackSpace = 0xff08;

}  // namespace

PathDialog::PathDialog(NativeWindows& windows, uint64 owner, const std::string& title, const std::string& prompt,
                       const std::string& initial, Answer answer)
    : windows_(windows), prompt_(prompt), text_(initial), answer_(std::move(answer)) {
  int32 x = 200, y = 200;
  if (owner) {
    int32 ox = 0, oy = 0;
    if (windows_.ScreenPosition(owner, ox, oy)) x = ox + 60, y = oy + 60;
  }
  window_ = windows_.CreateTopLevel(NativeWindowRole::kDialog, x, y, width_, height_, title, owner);
  if (!window_) return;
  canvas_ = std::make_unique<NativeCanvas>(windows_, window_);
  windows_.Listen(window_, this);
  windows_.Map(window_);
  windows_.Raise(window_);
  windows_.Focus(window_);
}

PathDialog::~PathDialog() {
  if (!window_) return;
  windows_.Unlisten(window_);
  canvas_.reset();
  windows_.Destroy(window_);
}

void PathDialog::Paint() {
  if (!canvas_) return;
  const InterfaceTheme theme = InterfaceTheme::Current();
  if (!canvas_->Begin(width_, height_, theme.background)) return;
  const int32 line = canvas_->LineHeight();
  canvas_->Text(14, 14 + canvas_->Ascent(), prompt_, theme.text);
  const int32 fieldY = 22 + line;
  canvas_->Fill(14, fieldY, width_ - 28, line + 10, 0xFFFFFF);
  canvas_->Frame(14, fieldY, width_ - 28, line + 10, theme.line);
  // The end of a long path stays visible.
  std::string shown = text_;
  while (!shown.empty() && canvas_->TextWidth(shown + "|") > width_ - 40) {
    std::size_t cut = 1;
    while (cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) ++cut;
    shown.erase(0, cut);
  }
  canvas_->Text(20, fieldY + 5 + canvas_->Ascent(), shown + "|", 0x202020);
  canvas_->Text(14, height_ - 12, "Return: OK    Escape: Cancel", theme.disabledText, NativeFont::kSmall);
  canvas_->End();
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
      break;
    case NativeEvent::Kind::kKeyDown:
      if (event.keySym == kDialogReturn || event.keySym == kDialogKeypadEnter) {
        Finish(text_);
      } else if (event.keySym == kDialogEscape) {
        Finish(std::nullopt);
      } else if (event.keySym == kDialogBackSpace) {
        while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
        if (!text_.empty()) text_.pop_back();
        Paint();
      } else if (!event.text.empty() && static_cast<unsigned char>(event.text[0]) >= 0x20) {
        text_ += event.text;
        Paint();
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
  Answer answer = std::move(answer_);
  answer_ = nullptr;
  if (answer) answer(std::move(path));
}

}  // namespace hs
