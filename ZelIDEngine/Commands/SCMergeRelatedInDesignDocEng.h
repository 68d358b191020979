#pragma once
// Command 285 as the engine runs it.

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCMergeRelatedInDesignDoc.h"

/**
    Merges a related editor document back into its page document.
    The received request is read through SCMergeRelatedInDesignDoc; the response is written through it.

    Its work is not built yet: `Execute` throws VySoapException (36, "Engine command 285 (...) is
    not available"), which reaches the server as the command's error reply.
*/
class SCMergeRelatedInDesignDocEng final : public SCMergeRelatedInDesignDoc, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCMergeRelatedInDesignDocEng(vys__CRequest* request);

  void Execute() override;
};
