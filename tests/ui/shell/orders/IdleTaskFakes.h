#pragma once
// Recording stand-ins for the model plug-in's message queues that the idle task reads.

#include <functional>
#include <optional>
#include <string>

#include "InDesignModel/Interfaces/IZelCheckinMessage.h"
#include "InDesignModel/Interfaces/IZelKillUserMessage.h"
#include "host/framework/CPMUnknown.h"
#include "session/ZelCheckinMessageData.h"
#include "session/ZelKillUserMessageData.h"

namespace orders_test {

/// Where the fakes write what was asked of them, in order.
using Recorder = std::function<void(const std::string&)>;

/// One pending check-in message at most.
class FakeCheckinMessage final : public hs::CPMUnknown<IZelCheckinMessage>
{
 public:
  explicit FakeCheckinMessage(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
  bool PopMessage(ZelCheckinMessageData& message) override
  {
    if (record)
      record("checkin");
    if (!pending)
      return false;
    message.documentId = *pending;
    pending.reset();
    return true;
  }
  void SetPaused(bool) override {}

  std::optional<int> pending;
  Recorder record;
};

/// One pending kill-user message at most.
class FakeKillUserMessage final : public hs::CPMUnknown<IZelKillUserMessage>
{
 public:
  explicit FakeKillUserMessage(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
  bool PopMessage(ZelKillUserMessageData& message) override
  {
    if (record)
      record("kill-user");
    if (!pending)
      return false;
    message.userId = *pending;
    pending.reset();
    return true;
  }
  bool IsServerClientStopped() const override { return false; }

  std::optional<int> pending;
  Recorder record;
};

} // namespace orders_test
