#include "ZelIDEngine/Commands/SCMakePdfEng.h"

SCMakePdfEng::SCMakePdfEng(vys__CRequest* request)
  : SCMakePDF(request), SoapCommandEng(static_cast<SCMakePDF&>(*this)) {}

void SCMakePdfEng::Execute()
{
  ThrowNotAvailable("SCMakePdfEng");
}
