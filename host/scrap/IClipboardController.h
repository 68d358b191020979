#pragma once
// The session's clipboard.

#include "host/objects/IPMUnknown.h"
#include "host/scrap/ScrapIDs.h"

namespace hs {

// On the session (0x7514).
class IClipboardController : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICLIPBOARDCONTROLLER;

  // 0 when the clipboard is free; non-zero while it is busy (Faults::KeepClipboardBusy).
  virtual int32 GetClipboardState() const = 0;
  // The handler of the flavour (for kPageItemFlavor: the page-item scrap's 0xF03 interface), with a
  // reference for the caller; null for other flavours.
  virtual IPMUnknown* QueryHandler(uint32 flavor) = 0;
  // Makes the handler's data the clipboard's current content.
  virtual void SetActiveScrap(IPMUnknown* handler) = 0;
  // The current handler's 0xF03 interface (null before anything was made current); with a
  // reference for the caller.
  virtual IPMUnknown* QueryActiveScrap() = 0;
};

}  // namespace hs
