#pragma once
// What the user works on: the front document and its selection.

#include "host/objects/IPMUnknown.h"

namespace hs {

// No references are added to what it answers: the objects live as long as their document.
class IActiveContext : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IACTIVECONTEXT;

  // The front document (it answers the document interface 0xE02), or null when none is open.
  virtual IPMUnknown* GetContextDocument() const = 0;
  // The selection manager (0x182) of the front view, or null.
  virtual IPMUnknown* GetContextSelection() const = 0;
};

}  // namespace hs
