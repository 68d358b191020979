#pragma once
// What a copy or paste command copies where.

#include "host/base/PMPoint.h"
#include "host/base/UIDList.h"
#include "host/geometry/PMMatrix.h"
#include "host/objects/IPMUnknown.h"
#include "host/scrap/ScrapIDs.h"

namespace hs {

class ICommand;

// On the copy-to-scrap, paste and paste-into-frame commands (0xF01).
class ICopyCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOPYCMDDATA;

  // The command that made the list (accepted as the host takes it), the items to copy, the parent
  // the copies go into (the scrap's root, a spread layer, a frame), the handler of the scrap and an
  // option accepted as the host takes it.
  virtual void Set(ICommand* command, const UIDList& items, const UIDRef& parent, IPMUnknown* handler, int32 option) = 0;
  virtual const UIDList& GetItems() const = 0;
  virtual UIDRef GetParent() const = 0;
  // Paste: the copies are moved by the offset (spread coordinates).
  virtual void SetOffset(const PMPoint& offset) = 0;
  virtual PMPoint GetOffset() const = 0;
  // Copy to scrap: the copy of the (first) item gets this inner-to-parent matrix.
  virtual void SetInnerToParent(const PMMatrix& matrix) = 0;
  virtual bool16 HasInnerToParent() const = 0;
  virtual PMMatrix GetInnerToParent() const = 0;
};

}  // namespace hs
