/*
 * Every setter forwards at once to the utility that MakeMerge then runs, so ids, adjustments and
 * options have to be set before it.
 */
#include "commonZi/ContentManager/ZelDefaultContentMerger.h"

#include "commonZi/KelDocument.h"
#include "commonZi/ServerTypeCodes.h"

ZelDefaultContentMerger::ZelDefaultContentMerger(KelDocument& document) : document_(&document), util_(document, 0)
{
}

ZelDefaultContentMerger::~ZelDefaultContentMerger() = default;

void ZelDefaultContentMerger::SetEiIds(const std::set<int>& eiIds)
{
    util_.SetEiIds(eiIds);
}

void ZelDefaultContentMerger::SetEiAdjustments(const std::map<std::int32_t, std::int32_t>& adjustments)
{
    // Builds a separate map with int keys and values, so later changes to the caller's map do not
    // reach the utility.
    util_.SetEiAdjustments(std::map<int, int>(adjustments.begin(), adjustments.end()));
}

void ZelDefaultContentMerger::SetMergeOptions(bool flag, const std::wstring& text)
{
    util_.SetMergeOptions(flag, text);
}

bool ZelDefaultContentMerger::MakeMerge(const std::wstring& path)
{
    util_.MakeMerge(path);
    // The EI updates find the document by its id among the open page documents.
    return document_->GetDocumentId() != 0 && document_->GetDocType() == kPageDocumentType;
}
