/*
 * Gives the receiving engine its typed reads of command 285's request slots and its writes into
 * the answer. Both go through the command_detail helpers with fixed indexes, and request slots and
 * answer elements are numbered separately.
 */
#include "soap/Commands/SCMergeRelatedInDesignDoc.h"

#include "common/VySourceLocation.h"

#include "soap/Commands/detail/SlotAccess.h"

// Nine slots cover indexes 0 to 8, and 8 is the highest one read here.
SCMergeRelatedInDesignDoc::SCMergeRelatedInDesignDoc(vys__CRequest* request) : SoapCommand(285, request, 9) {}

std::wstring SCMergeRelatedInDesignDoc::GetStringParam3() const
{
  return command_detail::ParamString(*this, 3);
}

bool SCMergeRelatedInDesignDoc::GetBoolParam5() const
{
  return command_detail::ParamBool(*this, 5);
}

bool SCMergeRelatedInDesignDoc::GetBoolParam6() const
{
  return command_detail::ParamBool(*this, 6);
}

int SCMergeRelatedInDesignDoc::GetListIntParam7(int n) const
{
  // The 7 selects the slot, while n selects the item within its list.
  return command_detail::ParamListInt(*this, 7, n);
}

bool SCMergeRelatedInDesignDoc::GetBoolParam8() const
{
  return command_detail::ParamBool(*this, 8);
}

void SCMergeRelatedInDesignDoc::SetPdfFilename(const std::wstring& fileName)
{
  command_detail::SetResultString(*this, 0, fileName, VySourceLocation::current());
}

void SCMergeRelatedInDesignDoc::AddBoxOverflow(SDBoxOverflowInfo& record)
{
  command_detail::AddResultRow(*this, 1, record, VySourceLocation::current());
}
