#include "ZelIDEngine/Commands/SCMergeRelatedInDesignDocEng.h"

SCMergeRelatedInDesignDocEng::SCMergeRelatedInDesignDocEng(vys__CRequest* request)
  : SCMergeRelatedInDesignDoc(request), SoapCommandEng(static_cast<SCMergeRelatedInDesignDoc&>(*this)) {}

void SCMergeRelatedInDesignDocEng::Execute()
{
  ThrowNotAvailable("SCMergeRelatedInDesignDocEng");
}
