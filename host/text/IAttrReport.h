#pragma once
// The report of a text attribute to the host.

#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

class IDrawingStyle;
class PMString;

// Bound by a text attribute class next to its value (IID_IATTRREPORT). When the host composes a
// run carrying the attribute it makes the report, asks its constant answers and lets it add its
// adornments to the run's drawing style. The stand-in asks the constant answers (slots 3-7, 11,
// 12) but gives them no meaning.
class IAttrReport : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IATTRREPORT;

  // Slots 3 to 7.
  virtual int32 Answer3() const = 0;
  virtual int32 Answer4() const = 0;
  virtual int32 Answer5() const = 0;
  virtual int32 Answer6() const = 0;
  virtual int32 Answer7() const = 0;
  // Slot 8: adds the attribute's adornments to the drawing style of the run being composed (null:
  // the composer has none). The first argument is the composer's own data, which reports may
  // ignore (the stand-in passes null).
  virtual void AddAdornment(IPMUnknown* composeData, IDrawingStyle* drawingStyle) = 0;
  // Slot 9: appends the attribute's description to the string.
  virtual void AppendDescription(PMString& description) = 0;
  // Slots 11 and 12 (slot 10 is the destructor).
  virtual int32 Answer11() const = 0;
  virtual int32 Answer12() const = 0;
};

}  // namespace hs
