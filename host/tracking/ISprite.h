#pragma once
// A sprite: feedback drawn over a layout view while a tracker runs.

#include "host/base/PMRect.h"
#include "host/objects/IPMUnknown.h"
#include "host/tracking/TrackingIDs.h"

namespace hs {

class IGraphicsContext;
class IGraphicsPort;

// A tracker makes the sprite's boss, creates the sprite on a (non-marking) graphics context,
// shows it after each change and destroys it when the feedback goes. The caller keeps the
// context alive until Destroy.
class ISprite : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISPRITE;

  virtual bool16 Create(IGraphicsContext* context) = 0;
  // Draws the sprite (hiding it first when shown).
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool16 IsShown() const = 0;
  // What the sprite covers changed: the next Show asks GetBounds again.
  virtual void BoundsChanged() = 0;
  // The view scrolled: a shown sprite is drawn again where it now is.
  virtual void Scroll() = 0;
  // Hides the sprite and forgets its context.
  virtual void Destroy() = 0;

  // The area the sprite draws in, pasteboard coordinates.
  virtual PMRect GetBounds() = 0;
  // Draws through the context's port (pasteboard coordinates).
  virtual void Draw(IGraphicsPort* port) = 0;
};

}  // namespace hs
