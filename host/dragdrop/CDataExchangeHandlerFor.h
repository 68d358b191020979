#pragma once
// The base of data-exchange handlers of one flavour.

#include "host/dragdrop/IDataExchangeHandler.h"
#include "host/framework/CPMUnknown.h"

#include <string>

namespace hs {

// Keeps the bytes a source adds; the flavour's own data (such as an id) lives in further
// interfaces on the handler's boss, where source and target meet.
template <uint32 Flavor>
class CDataExchangeHandlerFor : public CPMUnknown<IDataExchangeHandler> {
public:
  explicit CDataExchangeHandlerFor(IPMUnknown* boss) : CPMUnknown(boss) {}

  static constexpr uint32 GetFlavor() { return Flavor; }
  void Clear() override { content_.clear(); }
  void AddContent(const std::string& bytes) override { content_ += bytes; }
  const std::string& GetContent() const override { return content_; }

private:
  std::string content_;
};

}  // namespace hs
