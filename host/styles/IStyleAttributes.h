#pragma once
// The text attributes a style sets itself.

#include "host/objects/IPMUnknown.h"
#include "host/styles/StyleIDs.h"

namespace hs {

// On a style object (interface 0x21B): its own attribute list, one value per attribute class.
// Only integer attributes exist so far.
class IStyleAttributes : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISTYLEATTRIBUTES;

  // A new attribute object of the class, queried for iid, with a reference for the caller; null
  // when the style does not set the attribute or its object lacks iid. The integer attributes
  // answer IID_ITEXTATTRINT with an IIntData.
  virtual IPMUnknown* QueryByClassID(ClassID attribute, PMIID iid) const = 0;
  // Sets (or replaces) the style's value of an integer attribute; for fixtures.
  virtual void SetIntAttribute(ClassID attribute, int32 value) = 0;
};

}  // namespace hs
