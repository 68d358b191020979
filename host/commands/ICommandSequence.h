#pragma once
// A group of commands that forms one undo step.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// Made by CmdUtils::BeginCommandSequence, ended (and released) by CmdUtils::EndCommandSequence.
class ICommandSequence : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOMMANDSEQUENCE;

  virtual void SetName(const PMString& name) = 0;
  virtual PMString GetName() const = 0;
};

}  // namespace hs
