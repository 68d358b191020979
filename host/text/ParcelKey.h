#pragma once
// The key of one parcel of a parcel list.

#include "host/base/HostTypes.h"

namespace hs {

// Default-constructed: the invalid key (no parcel).
class ParcelKey {
public:
  ParcelKey() = default;
  explicit ParcelKey(int32 value) : value_(value) {}
  bool IsValid() const { return value_ != kInvalid; }
  int32 Get() const { return value_; }
  friend bool operator==(const ParcelKey&, const ParcelKey&) = default;

private:
  static constexpr int32 kInvalid = -1;
  int32 value_ = kInvalid;
};

}  // namespace hs
