#include "soap/Commands/SCMakeDocumentPDF.h"

#include <source_location>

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
  command_detail::SetResultString(*this, 0, fileName, std::source_location::current());
}

void SCMakeDocumentPDF::AddBoxOverflow(SDBoxOverflowInfo& record)
{
  command_detail::AddResultRow(*this, 1, record, std::source_location::current());
}
