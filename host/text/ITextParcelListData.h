#pragma once
// What a parcel list knows of the text laid out in it.

#include "host/objects/IPMUnknown.h"
#include "host/text/StoryThreadIDs.h"

namespace hs {

class IDataBase;
class ITextStoryThread;

// Declared for objects whose thread is never shown; the host stand-in never calls it.
class ITextParcelListData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTPARCELLISTDATA;

  virtual IDataBase* GetDataBase() const = 0;
  // The UID of the text model (the story); kInvalidUID when none.
  virtual UID GetTextModelUID() const = 0;
  // The thread laid out in the list (the caller releases it).
  virtual ITextStoryThread* QueryStoryThread() const = 0;
  // The thread's start (-1 when none) and length (0 when none).
  virtual int32 GetTextStart() const = 0;
  virtual int32 GetTextSpan() const = 0;
};

}  // namespace hs
