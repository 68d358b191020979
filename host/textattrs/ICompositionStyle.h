#pragma once
// The paragraph composition settings of a composed style.

#include "host/objects/IPMUnknown.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/TextAttrIDs.h"

namespace hs {

// On a composed style (0x210). Every value comes from the resolved attributes or the catalogue
// defaults.
class ICompositionStyle : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOMPOSITIONSTYLE;

  virtual bool16 GetLigatures() const = 0;
  virtual bool16 GetNoBreak() const = 0;
  virtual int32 GetOTFeatureCount() const = 0;
  // The four-character tag of feature i (empty outside the list).
  virtual std::string GetOTFeatureTag(int32 index) const = 0;
  // 0 left, 1 center, 2 right, 3 justified, 4-6 justified left, center, right.
  virtual int32 GetAlignment() const = 0;
  virtual PMReal GetLeftIndent() const = 0;
  virtual PMReal GetRightIndent() const = 0;
  virtual PMReal GetFirstLineIndent() const = 0;
  virtual PMReal GetLastLineIndent() const = 0;
  virtual PMReal GetSpaceBefore() const = 0;
  virtual PMReal GetSpaceAfter() const = 0;
  virtual void GetDropCap(int16* characters, int16* lines) const = 0;
  virtual int32 GetBaselineGrid() const = 0;

  // The rule above (true) or below: its switch and three measurements a, b, c (the third,
  // fourth and second of the rule's four measurements).
  virtual bool16 GetRule(bool16 above, PMReal* a, PMReal* b, PMReal* c) const = 0;
  // The rule's details: colour, measurement d (0: the stand-in keeps no fifth measurement),
  // overprint, measurement e (the first), stroke type, gap colour, measurement f (the gap tint)
  // and gap overprint. Colours, overprints and the gap tint are not stored: 0, false and 100.
  virtual void GetRuleDetails(bool16 above, UID* color, PMReal* d, bool16* overprint, PMReal* e, Int64Halves* strokeType,
                              UID* gapColor, PMReal* f, bool16* gapOverprint) const = 0;
  // 1 column width, 2 text width, 0 none.
  virtual int32 GetRuleWidthMode(bool16 above) const = 0;
  // The paragraph border: never on in the stand-in; no colour and zero weights.
  virtual bool16 GetBorderOn() const = 0;
  virtual UID GetBorderColor() const = 0;
  virtual void GetBorderStrokeWeights(PMReal* top, PMReal* left, PMReal* bottom, PMReal* right) const = 0;

  // Keeps: keep with next, first lines, last lines, keep lines together, keep all lines.
  virtual void GetKeeps(int16* withNext, int16* firstLines, int16* lastLines, bool16* together, bool16* allLines) const = 0;
  virtual TabStopTable GetTabStops() const = 0;
  virtual int32 GetSingleWordJustification() const = 0;
};

}  // namespace hs
