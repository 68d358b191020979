#pragma once
// The text of a text selection.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/selection/SelectionIDs.h"

namespace hs {

class ITextModel;

// On the text selection (0x27E). A caret is a range whose start equals its end.
class ITextTarget : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTTARGET;

  // The selected story's text model with a reference, or null without a valid text selection.
  virtual ITextModel* QueryTextModel() const = 0;
  // The selected story; null without a text selection.
  virtual UIDRef GetTextModelRef() const = 0;
  virtual int32 GetStart() const = 0;
  virtual int32 GetEnd() const = 0;
  // True when the selection is a text selection of a live story and its range lies in the story's
  // text (0 <= start <= end <= the story's length).
  virtual bool16 IsValid() const = 0;
};

}  // namespace hs
