/*
 * Serves both ends of command 236: the setters fill a request, while the engine reads the received
 * slots back and then writes the file name and overflow rows into the response of the same object.
 */
#include "soap/Commands/SCMakeDocumentPDF.h"

#include "common/VySourceLocation.h"

#include "soap/Commands/detail/SlotAccess.h"

SCMakeDocumentPDF::SCMakeDocumentPDF(vys__CRequest* request) : SoapCommand(236, request, 7) {}

bool SCMakeDocumentPDF::GetBoolParam2() const
{
  return command_detail::ParamBool(*this, 2);
}

bool SCMakeDocumentPDF::GetBoolParam3() const
{
  return command_detail::ParamBool(*this, 3);
}

// Valid n run from 0 to GetParamCount5() - 1; stay in that range, as the 0 given outside it looks
// like an id.
int SCMakeDocumentPDF::GetListIntParam5(int n) const
{
  return command_detail::ParamListInt(*this, 5, n);
}

std::wstring SCMakeDocumentPDF::GetStringParam6() const
{
  return command_detail::ParamString(*this, 6);
}

void SCMakeDocumentPDF::SetPdfFilename(const std::wstring& fileName)
{
  // The location is taken here and handed to the helper, so it names this method and not the
  // engine code that called it.
  command_detail::SetResultString(*this, 0, fileName, VySourceLocation::current());
}

void SCMakeDocumentPDF::AddBoxOverflow(SDBoxOverflowInfo& record)
{
  // Each call adds one row, unlike SetPdfFilename, which fills a single element.
  command_detail::AddResultRow(*this, 1, record, VySourceLocation::current());
}
