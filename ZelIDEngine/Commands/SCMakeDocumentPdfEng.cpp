#include "ZelIDEngine/Commands/SCMakeDocumentPdfEng.h"

SCMakeDocumentPdfEng::SCMakeDocumentPdfEng(vys__CRequest* request)
  : SCMakeDocumentPDF(request), SoapCommandEng(static_cast<SCMakeDocumentPDF&>(*this)) {}

void SCMakeDocumentPdfEng::Execute()
{
  ThrowNotAvailable("SCMakeDocumentPdfEng");
}
