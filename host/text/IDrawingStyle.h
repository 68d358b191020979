#pragma once
// The drawing style of a run being composed.

#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

#include <vector>

namespace hs {

// What the composer draws for one run (kDrawingStyleBoss, IID_IDRAWINGSTYLE). Attribute reports
// add their adornments to it (IAttrReport::AddAdornment). The stand-in's drawing style keeps every
// adornment added, in order, and journals each ("text-adornment": "<attribute class> <adornment
// class> <value>", e.g. "0xC1A09 0x18620A 0").
class IDrawingStyle : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDRAWINGSTYLE;

  struct Adornment {
    ClassID attributeClass;
    ClassID adornmentClass;
    int32 value = 0;
    friend bool operator==(const Adornment&, const Adornment&) = default;
  };

  // Slot 88: the run is to be drawn with an adornment of the class for the attribute class.
  virtual void AddAdornment(ClassID attributeClass, ClassID adornmentClass, int32 value) = 0;

  // Host: the adornments added so far, oldest first (for the composer and tests).
  virtual const std::vector<Adornment>& GetAdornments() const = 0;
};

}  // namespace hs
