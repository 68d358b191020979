#pragma once
// Command 282 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCMakeRelatedEditor.h"

/**
    Makes the related editor document of a page document.
    The received request is read through SCMakeRelatedEditor; the response is written through it.

    `Execute` fetches the page document, has the server create its related editor document,
    generates and uploads the editor file, and gives the page document back unchanged on every
    path. Failures are VySoapException (36): "Document not found", "Error creating related editor
    document Id: {id}" when the creation or the upload failed.
*/
class SCMakeRelatedEditorEng final : public SCMakeRelatedEditor, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCMakeRelatedEditorEng(vys__CRequest* request);

  void Execute() override;
};
