#pragma once
// The data of one flavour in a drag or an exchange.

#include "host/objects/IPMUnknown.h"
#include "host/views/ViewIDs.h"

#include <string>

namespace hs {

// On a data-exchange handler's boss: the bytes a source added for its flavour.
class IDataExchangeHandler : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDATAEXCHANGEHANDLER;

  virtual void Clear() = 0;
  virtual void AddContent(const std::string& bytes) = 0;
  virtual const std::string& GetContent() const = 0;
};

}  // namespace hs
