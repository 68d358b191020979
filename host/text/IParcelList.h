#pragma once
// The parcels a story thread is laid out in.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/ParcelKey.h"
#include "host/text/StoryThreadIDs.h"

#include <memory>

namespace hs {

// 0x191. The stand-in composes text frames without parcels and never calls it; it is declared
// for objects whose thread is never shown (an empty list: no frame list, no parcels).
class IParcelList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPARCELLIST;

  // What an iterator over the list asks of the list: made by CreateIteratorHelper.
  class const_iterator_helper {
  public:
    virtual ~const_iterator_helper() = default;
    // The parcel the iteration stands on; the invalid key past the ends.
    virtual ParcelKey GetKey() const = 0;
    // Whether the iteration has passed the list's last parcel.
    virtual bool16 IsDone() const = 0;
    virtual void Next() = 0;
    virtual void Previous() = 0;
    // A helper at the same place (the caller owns it); null when memory runs out.
    virtual const_iterator_helper* Clone() const = 0;
  };

  // Iterates the parcels by key; two iterators are equal when they stand on the same key, so an
  // empty list's begin() equals its end().
  class const_iterator {
  public:
    const_iterator() = default;
    explicit const_iterator(const_iterator_helper* helper) : helper_(helper), key_(helper ? helper->GetKey() : ParcelKey()) {}
    const_iterator(const const_iterator& other)
        : helper_(other.helper_ ? other.helper_->Clone() : nullptr), key_(other.key_) {}
    const_iterator& operator=(const const_iterator& other) {
      if (this != &other) *this = const_iterator(other);
      return *this;
    }
    const_iterator(const_iterator&&) noexcept = default;
    const_iterator& operator=(const_iterator&&) noexcept = default;

    ParcelKey operator*() const { return key_; }
    const_iterator& operator++() { return Step(&const_iterator_helper::Next); }
    const_iterator& operator--() { return Step(&const_iterator_helper::Previous); }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.key_ == b.key_; }

  private:
    const_iterator& Step(void (const_iterator_helper::*move)()) {
      if (helper_) {
        (helper_.get()->*move)();
        key_ = helper_->GetKey();
      }
      return *this;
    }
    std::unique_ptr<const_iterator_helper> helper_;
    ParcelKey key_;
  };

  // The frame list the parcels belong to; nil for none.
  virtual UIDRef GetFrameListRef() const = 0;
  virtual int32 GetParcelCount() const = 0;
  // The key of the parcel at the index, and the index of a key; the invalid key and -1 for none.
  virtual ParcelKey GetParcelKey(int32 index) const = 0;
  virtual int32 GetParcelIndex(const ParcelKey& key) const = 0;
  // The parcel related to the key by kind (0 first in its frame, 1 last in its frame, 2 first in
  // the next frame, 3 last in the previous frame); the invalid key for none.
  virtual ParcelKey GetRelatedParcel(const ParcelKey& key, int32 kind) const = 0;

  // Iteration from the first parcel (or the key given) and backwards from the last one.
  virtual const_iterator begin() const = 0;
  virtual const_iterator begin(const ParcelKey& key) const = 0;
  virtual const_iterator end() const = 0;
  virtual const_iterator end(const ParcelKey& key) const = 0;
  virtual const_iterator rbegin() const = 0;
  virtual const_iterator rbegin(const ParcelKey& key) const = 0;
  virtual const_iterator rend() const = 0;
  virtual const_iterator rend(const ParcelKey& key) const = 0;
  // A new helper standing at the position (the caller owns it); null when memory runs out.
  virtual const_iterator_helper* CreateIteratorHelper(int32 position) const = 0;
};

}  // namespace hs
