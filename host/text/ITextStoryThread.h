#pragma once
// A story thread as its dictionary's object sees it.

#include "host/objects/IPMUnknown.h"
#include "host/text/StoryThreadIDs.h"

namespace hs {

class IParcelList;
class ITextModel;

// 0x271, on an object that keeps a thread of a story (a hidden text). The host stand-in never
// calls it; it is declared for the objects that implement it.
class ITextStoryThread : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTSTORYTHREAD;

  // The parcels the thread is laid out in (the caller releases it).
  virtual IParcelList* QueryParcelList() const = 0;
  // The thread's dictionary (its owner's UID).
  virtual UID GetDictUID() const = 0;
  // The thread's start (-1 when not in the story); span receives its length.
  virtual int32 GetTextStart(int32* span = nullptr) const = 0;
  // Start plus length (-1 when not in the story); start receives the start.
  virtual int32 GetTextEnd(int32* start = nullptr) const = 0;
  // The length (0 when not in the story); start receives the start.
  virtual int32 GetTextSpan(int32* start = nullptr) const = 0;
  // The story's text model (the caller releases it); null when none.
  virtual ITextModel* QueryTextModel() const = 0;
};

}  // namespace hs
