#pragma once
// The base of sprites.

#include "host/framework/CPMUnknown.h"
#include "host/tracking/ISprite.h"

namespace hs {

// Shows, hides and redraws the feedback on the context it was created on; journaled ("sprite"):
// "create marking|non-marking", "show <window bounds>", "hide", "bounds changed", "scroll",
// "destroy". Draw draws the host's handles: a 4-pixel square of the selection colour (0, 0.4, 1)
// centred on each corner of the bounds, nothing for empty bounds. A sprite overrides GetBounds
// and Draw (calling this Draw first when it wants the handles under its own drawing).
class CSprite : public CPMUnknown<ISprite> {
public:
  explicit CSprite(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 Create(IGraphicsContext* context) override;
  void Show() override;
  void Hide() override;
  bool16 IsShown() const override { return shown_ ? kTrue : kFalse; }
  void BoundsChanged() override;
  void Scroll() override;
  void Destroy() override;

  PMRect GetBounds() override { return {}; }
  void Draw(IGraphicsPort* port) override;

protected:
  IGraphicsContext* GetContext() const { return context_; }

private:
  IGraphicsContext* context_ = nullptr;
  PMRect bounds_;
  bool boundsKnown_ = false;
  bool shown_ = false;
};

}  // namespace hs
