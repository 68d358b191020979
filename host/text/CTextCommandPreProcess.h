/*
 * Gives the pre-process calls of a text command neutral answers, so that a derived hook overrides
 * just the ones it needs: text comes back as passed in, and ranges stay untouched.
 */
#pragma once
// The base of text-command pre-process hooks: every call changes nothing.

#include "host/framework/CPMUnknown.h"
#include "host/text/ITextCommandPreProcess.h"

namespace hs {

class CTextCommandPreProcess : public CPMUnknown<ITextCommandPreProcess> {
public:
  explicit CTextCommandPreProcess(IPMUnknown* boss) : CPMUnknown(boss) {}

  // The int32 references let an override alter the values the caller holds; this base leaves both
  // alone.
  bool16 DeletePreProcess(ITextModel*, int32&, int32&) override { return kFalse; }
  void ApplyStylePreProcess(ITextModel*, int32, int32, UID) override {}
  std::shared_ptr<WideString> InsertPreProcess(ITextModel*, int32, const std::shared_ptr<WideString>& text,
                                               ILanguage*) override {
    // This is the caller's own string, not a copy, so an override that edits it in place also
    // changes what the caller holds.
    return text;
  }
  std::shared_ptr<WideString> ReplacePreProcess(ITextModel*, int32&, int32&, const std::shared_ptr<WideString>& text,
                                                ILanguage*) override {
    return text;
  }
  void ApplyOverridesPreProcess(ITextModel*, int32, int32, const AttributeBossList*) override {}
  void ClearOverridesPreProcess(ITextModel*, int32, int32) override {}
  void PastePreProcess(ITextModel*, int32, const PasteData*) override {}
  void SubRangePreProcess(ITextModel*, int32, int32) override {}
  void BeginCommand(ICommand*) override {}
  void EndCommand(ICommand*) override {}
};

}  // namespace hs
