#pragma once
// Command 282 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCMakeRelatedEditor.h"

/**
    Makes the related editor document of a page document.
    The received request is read through SCMakeRelatedEditor; the response is written through it.

    Its work is not built yet: `Execute` throws VySoapException (36, "Engine command 282 (...) is
    not available"), which reaches the server as the command's error reply.
*/
class SCMakeRelatedEditorEng final : public SCMakeRelatedEditor, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCMakeRelatedEditorEng(vys__CRequest* request);

  void Execute() override;
};
