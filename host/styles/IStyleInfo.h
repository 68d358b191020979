#pragma once
// What a style object says about itself.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/styles/StyleIDs.h"

namespace hs {

// On a style object (interface 0x218).
class IStyleInfo : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISTYLEINFO;

  enum StyleKind : int32 { kPlainStyle = 0, kLinkedStyle = 1 };

  virtual PMString GetName() const = 0;
  // The style this one is based on; kInvalidUID for none.
  virtual UID GetBasedOn() const = 0;
  // kLinkedStyle when the style has a linked second style.
  virtual int32 GetStyleKind() const = 0;
  virtual UID GetLinkedStyle() const = 0;

  virtual void SetBasedOn(UID style) = 0;
  // kInvalidUID makes the style plain again.
  virtual void SetLinkedStyle(UID style) = 0;
};

}  // namespace hs
