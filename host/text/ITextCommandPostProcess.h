#pragma once
// The hook the text commands call after they changed a story.

#include "host/base/WideString.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextHookIDs.h"

#include <memory>
#include <vector>

namespace hs {

class AttributeBossList;
class ICommand;
class ILanguage;
class ITextModel;
class PasteData;

// One replaced range: where it starts, how long the text it replaced was and how long the new
// text is.
struct SingleReplacement {
  int32 start = 0;
  int32 replacedLength = 0;
  int32 newLength = 0;
};

// On a provider of kTextCommandPostProcessService. Positions and extents are those after the
// change.
class ITextCommandPostProcess : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTCOMMANDPOSTPROCESS;

  virtual void InsertPostProcess(ITextModel* model, int32 position, const std::shared_ptr<WideString>& text,
                                 ILanguage* language) = 0;
  virtual void ReplacePostProcess(ITextModel* model,
                                  const std::shared_ptr<const std::vector<SingleReplacement>>& replacements) = 0;
  virtual void ReplacePostProcess(ITextModel* model, const SingleReplacement& replacement) = 0;
  virtual void DeletePostProcess(ITextModel* model, int32 start, int32 length) = 0;
  virtual void ApplyStylePostProcess(ITextModel* model, int32 start, int32 length, UID style) = 0;
  virtual void ApplyOverridesPostProcess(ITextModel* model, int32 start, int32 length,
                                         const AttributeBossList* overrides) = 0;
  virtual void ClearOverridesPostProcess(ITextModel* model, int32 start, int32 length) = 0;
  virtual void PastePostProcess(ITextModel* model, int32 position, const PasteData* data, int32 count) = 0;
  virtual void BeginCommand(ICommand* command) = 0;
  virtual void EndCommand(ICommand* command) = 0;
};

}  // namespace hs
