#include "ZelIDEngine/Commands/SCApplyDocPagesEng.h"

SCApplyDocPagesEng::SCApplyDocPagesEng(vys__CRequest* request)
  : SCApplyDocPages(request), SoapCommandEng(static_cast<SCApplyDocPages&>(*this)) {}

void SCApplyDocPagesEng::Execute()
{
  ThrowNotAvailable("SCApplyDocPagesEng");
}
