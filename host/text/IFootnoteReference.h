#pragma once
// A footnote: the owned item at its reference mark (U+0004) whose thread is its text.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

// On footnote references (kFootnoteReferenceBoss). Footnotes are numbered from 1 in the order of
// their reference marks in the anchoring story's index space; the stand-in's numbering style is
// plain decimal digits, the same for the reference mark and the marker inside the footnote's
// text (the U+0004 its thread may begin with).
class IFootnoteReference : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFOOTNOTEREFERENCE;

  // The footnote's number; 0 when its story does not record it.
  virtual int32 GetNumber() const = 0;
  // The number text of the reference mark in the main text, and of the marker in the footnote's
  // own text; empty when the number is 0.
  virtual PMString GetReferenceText() const = 0;
  virtual PMString GetMarkerText() const = 0;
};

}  // namespace hs
