/*
 * Gives the post-process calls of a text command empty bodies, so that a derived hook overrides
 * just the ones it needs.
 */
#pragma once
// The base of text-command post-process hooks: every call does nothing.

#include "host/framework/CPMUnknown.h"
#include "host/text/ITextCommandPostProcess.h"

namespace hs {

class CTextCommandPostProcess : public CPMUnknown<ITextCommandPostProcess> {
public:
  explicit CTextCommandPostProcess(IPMUnknown* boss) : CPMUnknown(boss) {}

  void InsertPostProcess(ITextModel*, int32, const std::shared_ptr<WideString>&, ILanguage*) override {}
  // A derived class that overrides one of the two ReplacePostProcess overloads hides the other by
  // name in its own scope, unless it adds a using declaration; calls through the interface still
  // reach both.
  void ReplacePostProcess(ITextModel*, const std::shared_ptr<const std::vector<SingleReplacement>>&) override {}
  void ReplacePostProcess(ITextModel*, const SingleReplacement&) override {}
  void DeletePostProcess(ITextModel*, int32, int32) override {}
  void ApplyStylePostProcess(ITextModel*, int32, int32, UID) override {}
  void ApplyOverridesPostProcess(ITextModel*, int32, int32, const AttributeBossList*) override {}
  void ClearOverridesPostProcess(ITextModel*, int32, int32) override {}
  void PastePostProcess(ITextModel*, int32, const PasteData*, int32) override {}
  void BeginCommand(ICommand*) override {}
  void EndCommand(ICommand*) override {}
};

}  // namespace hs
