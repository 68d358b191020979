#pragma once
// The host's command sequence object.

#include "host/commands/ICommandSequence.h"

namespace hs {

// Reference-counted; created with one reference for the caller of BeginCommandSequence.
class CommandSequence final : public ICommandSequence {
public:
  IPMUnknown* QueryInterface(PMIID iid) const override;
  void AddRef() const override { ++refCount_; }
  void Release() const override;
  void SetName(const PMString& name) override { name_ = name; }
  PMString GetName() const override { return name_; }

private:
  PMString name_;
  mutable int32 refCount_ = 1;
};

}  // namespace hs
