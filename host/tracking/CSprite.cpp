/*
 * Shows a sprite's feedback through the context given to Create, which is held as a plain pointer
 * until Destroy. Show measures the sprite if its bounds are not known, then draws it between the
 * window port's BeginFeedback and EndFeedback, so the new picture replaces the old in one step.
 * Hide takes the picture away with an empty pair of the same calls.
 */
#include "host/tracking/CSprite.h"

#include "host/drawing/IGraphicsPort.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/tracking/IGraphicsContext.h"
#include "host/tracking/IWindowPort.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/RectText.h"

namespace hs {

namespace {

void SpriteNote(const std::string& text) { Journal::Write("sprite", text); }

constexpr PMReal kHandlePixels = 4;

// The window port of the context's view: where the feedback is shown on the screen.
InterfacePtr<IWindowPort> WindowPortOf(IGraphicsContext* context) {
  return InterfacePtr<IWindowPort>(context ? context->GetView() : nullptr, IID_IWINDOWPORT);
}

}  // namespace

bool16 CSprite::Create(IGraphicsContext* context) {
  if (!context || !context->GetPort()) return kFalse;
  // Done while context_ is still the old one, so that the feedback is cleared from the view it was
  // drawn on.
  Hide();
  context_ = context;
  boundsKnown_ = false;
  SpriteNote(context->IsMarking() ? "create marking" : "create non-marking");
  return kTrue;
}

void CSprite::Show() {
  if (!context_) return;
  // Hidden without clearing the screen: the drawing below takes the place of what it showed.
  if (shown_) {
    shown_ = false;
    SpriteNote("hide");
  }
  if (!boundsKnown_) {
    bounds_ = GetBounds();
    boundsKnown_ = true;
  }
  shown_ = true;
  SpriteNote("show " + RectText(context_->PasteboardToWindow(bounds_)));
  // Drawn on the screen in place of what the sprite showed before.
  InterfacePtr<IWindowPort> window = WindowPortOf(context_);
  if (window) window->BeginFeedback();
  if (IGraphicsPort* port = context_->GetPort()) Draw(port);
  if (window) window->EndFeedback();
}

void CSprite::Hide() {
  if (!shown_) return;
  shown_ = false;
  SpriteNote("hide");
  if (InterfacePtr<IWindowPort> window = WindowPortOf(context_)) {
    // With nothing drawn in between, the picture becomes empty and EndFeedback reports the area it
    // used to cover.
    window->BeginFeedback();
    window->EndFeedback();
  }
}

void CSprite::BoundsChanged() {
  boundsKnown_ = false;
  SpriteNote("bounds changed");
}

void CSprite::Scroll() {
  if (!context_) return;
  SpriteNote("scroll");
  // The bounds are in pasteboard coordinates and stay valid; the port's matrix, read again in
  // Show, moves the drawing.
  if (shown_) Show();
}

void CSprite::Destroy() {
  if (!context_) return;
  // Hide needs the context to find the window port, so it comes before the pointer is dropped.
  Hide();
  context_ = nullptr;
  SpriteNote("destroy");
}

void CSprite::Draw(IGraphicsPort* port) {
  // Both sides must be empty to skip the handles: bounds 100 wide and 0 high, as of a level line,
  // still get them.
  if (!port || !context_ || (bounds_.Width() <= 0 && bounds_.Height() <= 0)) return;
  // Divided by the zoom because the port scales it up again: at zoom 2 the size is 2 pasteboard
  // units, which is 4 pixels on the screen.
  const PMReal size = kHandlePixels / context_->GetZoom();
  port->GSave();
  port->SetRGBColor(0, 0.4, 1);
  for (const PMPoint corner : {PMPoint{bounds_.left, bounds_.top}, PMPoint{bounds_.right, bounds_.top},
                               PMPoint{bounds_.right, bounds_.bottom}, PMPoint{bounds_.left, bounds_.bottom}})
    port->FillRect(corner.x - size / 2, corner.y - size / 2, size, size);
  port->GRestore();
}

}  // namespace hs
