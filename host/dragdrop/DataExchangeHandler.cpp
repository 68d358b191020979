// The host's plain data-exchange handler: keeps the bytes.

#include "host/dragdrop/IDataExchangeHandler.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

// Gathers the bytes of successive AddContent calls in one string, in call order and without
// separators, until Clear empties it. GetContent returns a reference to that string, so later
// calls change what its holder sees.
class DataExchangeHandler final : public CPMUnknown<IDataExchangeHandler> {
public:
  explicit DataExchangeHandler(IPMUnknown* boss) : CPMUnknown(boss) {}

  void Clear() override { content_.clear(); }
  void AddContent(const std::string& bytes) override { content_ += bytes; }
  const std::string& GetContent() const override { return content_; }

private:
  std::string content_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DataExchangeHandler, kDataExchangeHandlerImpl);

}  // namespace hs
