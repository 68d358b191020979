#pragma once
// A text frame: the part of a story's frame thread that one frame shows.

#include "host/objects/IPMUnknown.h"
#include "host/base/UIDRef.h"
#include "host/text/TextIDs.h"

#include <vector>

namespace hs {

class IFrameList;

// On the text frame (multi-column item, 0xCA12), persistent: the story it shows. What each frame
// shows follows from composing the story through its frame thread (text that fits no frame is
// overset and shown by none).
class ITextFrameColumn : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTFRAMECOLUMN;

  virtual UID GetStoryUID() const = 0;
  // The first index the frame shows and how many.
  virtual int32 TextStart() const = 0;
  virtual int32 TextSpan() const = 0;
  // The frames of the story's thread, in order.
  virtual int32 GetFrameListCount() const = 0;
  virtual UID GetFrameListUID(int32 n) const = 0;
  // Slot 10: the text frame of the item's column at the index, counted from 1; kInvalidUID past the
  // item's columns.
  virtual UID GetColumnAt(int32 index) const = 0;
  // The host's check that blocks unthreading the frame while set.
  virtual bool16 GetHostCheck() const = 0;
  virtual void SetHostCheck(bool16 check) = 0;

  // Host: the story the frame shows (the frame thread itself is kept by the story).
  virtual void SetStoryUID(UID story) = 0;

  // The story's frame list (which answers its composer, 0x241), with one reference for the
  // caller; null without a story.
  virtual IFrameList* QueryFrameList() const = 0;
};

}  // namespace hs
