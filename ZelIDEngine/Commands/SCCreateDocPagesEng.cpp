#include "ZelIDEngine/Commands/SCCreateDocPagesEng.h"

SCCreateDocPagesEng::SCCreateDocPagesEng(vys__CRequest* request)
  : SCCreateDocPages(request), SoapCommandEng(static_cast<SCCreateDocPages&>(*this)) {}

void SCCreateDocPagesEng::Execute()
{
  ThrowNotAvailable("SCCreateDocPagesEng");
}
