#pragma once
// The hook the text commands call before they change a story.

#include "host/base/WideString.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextHookIDs.h"

#include <memory>

namespace hs {

class AttributeBossList;
class ICommand;
class ILanguage;
class ITextModel;
class PasteData;

// On a provider of kTextCommandPreProcessService. Every text command calls each provider's hook
// before its change, in registration order; the language is null where the command has none.
class ITextCommandPreProcess : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTCOMMANDPREPROCESS;

  // The hook may narrow the range; a length of 0 deletes nothing (the delete post-process is still
  // called). True when the hook handled the deletion.
  virtual bool16 DeletePreProcess(ITextModel* model, int32& start, int32& length) = 0;
  virtual void ApplyStylePreProcess(ITextModel* model, int32 start, int32 length, UID style) = 0;
  // The text to insert in place of text; null or empty inserts nothing, and no insert
  // post-process follows.
  virtual std::shared_ptr<WideString> InsertPreProcess(ITextModel* model, int32 start,
                                                       const std::shared_ptr<WideString>& text, ILanguage* language) = 0;
  // The text that replaces the range, applied as returned (empty: the range is deleted).
  virtual std::shared_ptr<WideString> ReplacePreProcess(ITextModel* model, int32& start, int32& length,
                                                        const std::shared_ptr<WideString>& text, ILanguage* language) = 0;
  virtual void ApplyOverridesPreProcess(ITextModel* model, int32 start, int32 length,
                                        const AttributeBossList* overrides) = 0;
  virtual void ClearOverridesPreProcess(ITextModel* model, int32 start, int32 length) = 0;
  virtual void PastePreProcess(ITextModel* model, int32 start, const PasteData* data) = 0;
  virtual void SubRangePreProcess(ITextModel* model, int32 start, int32 length) = 0;
  virtual void BeginCommand(ICommand* command) = 0;
  virtual void EndCommand(ICommand* command) = 0;
};

}  // namespace hs
