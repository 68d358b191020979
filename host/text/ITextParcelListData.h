#pragma once
// What a parcel list knows of the text laid out in it.

#include "host/objects/IPMUnknown.h"
#include "host/text/ParcelKey.h"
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

  // Parcel navigation over the list (its count, keys and indices). Each answers the key found,
  // the invalid key for none, and gives its index through index when asked:
  // the first parcel (index -1 when none);
  virtual ParcelKey GetFirstParcel(int32* index = nullptr) const = 0;
  // the parcel after the key (index: the count when none);
  virtual ParcelKey GetNextParcel(const ParcelKey& key, int32* index = nullptr) const = 0;
  // the parcel related to the key by kind, as IParcelList::GetRelatedParcel (index: the count when
  // none);
  virtual ParcelKey GetRelatedParcel(const ParcelKey& key, int32 kind, int32* index = nullptr) const = 0;
  // the parcel before the key (index -1 when none);
  virtual ParcelKey GetPreviousParcel(const ParcelKey& key, int32* index = nullptr) const = 0;
  // the last parcel (index 0 when none).
  virtual ParcelKey GetLastParcel(int32* index = nullptr) const = 0;
};

}  // namespace hs
