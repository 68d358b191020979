#include "ZelIDEngine/Commands/SCMakeRelatedEditorEng.h"

SCMakeRelatedEditorEng::SCMakeRelatedEditorEng(vys__CRequest* request)
  : SCMakeRelatedEditor(request), SoapCommandEng(static_cast<SCMakeRelatedEditor&>(*this)) {}

void SCMakeRelatedEditorEng::Execute()
{
  ThrowNotAvailable("SCMakeRelatedEditorEng");
}
