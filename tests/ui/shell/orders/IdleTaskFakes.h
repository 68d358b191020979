#pragma once
// Recording stand-ins for the model plug-in's workspace interfaces that the idle task reads.

#include <functional>
#include <optional>
#include <string>

#include "InDesignModel/Interfaces/IZelCheckinMessage.h"
#include "InDesignModel/Interfaces/IZelKillUserMessage.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "host/framework/CPMUnknown.h"
#include "session/ZelCheckinMessageData.h"
#include "session/ZelKillUserMessageData.h"

namespace orders_test {

/// Where the fakes write what was asked of them, in order.
using Recorder = std::function<void(const std::string&)>;

/// The link-different flag; every other operation does nothing.
class FakeModelUtils final : public hs::CPMUnknown<IZelModelUtils>
{
 public:
  explicit FakeModelUtils(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
  void SetLinkDifferentEisAttempted(bool value) override
  {
    if (record && !value)
      record("link");
    linkDifferent = value;
  }
  bool WasLinkDifferentEisAttempted() const override { return linkDifferent; }
  void SetFlagA(bool) override {}
  bool GetFlagA() const override { return false; }
  void SetMerging(bool) override {}
  bool IsMerging() const override { return false; }
  void SetDBObserverLocked(bool) override {}
  bool IsDBObserverLocked() const override { return false; }
  void CopyEi() override {}
  void PasteEi() override {}
  void SetPlacingImage(bool) override {}
  bool IsPlacingImage() const override { return false; }
  void SetPlaceMode(hs::int32) override {}
  hs::int32 GetPlaceMode() const override { return 0; }
  VyZiDocData* GetDocData(const hs::UIDRef&) override { return nullptr; }
  void RemoveDocData(hs::uint64) override {}
  void SetPlacingMath(bool) override {}
  bool IsPlacingMath() const override { return false; }
  void SetSpareFlag(bool) override {}
  bool GetSpareFlag() const override { return false; }

  bool linkDifferent = false;
  Recorder record;
};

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
