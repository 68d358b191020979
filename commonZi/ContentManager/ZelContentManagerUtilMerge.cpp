#include "commonZi/ContentManager/ZelContentManagerUtil.h"

bool ZelContentManagerUtil::CreateEditorDocument()
{
    return false;
}

void ZelContentManagerUtil::SetEiIds(const std::set<int>& eiIds)
{
    excludedEis_ = eiIds;
}

void ZelContentManagerUtil::SetEiAdjustments(const std::map<int, int>& adjustments)
{
    eiAdjustments_ = adjustments;
}

void ZelContentManagerUtil::SetMergeOptions(bool flag, const std::wstring& text)
{
    mergeFlag_ = flag;
    mergeText_ = text;
}

void ZelContentManagerUtil::MakeMerge(const std::wstring&)
{
}

void ZelContentManagerUtil::CollectMergeEis(const XERCES_CPP_NAMESPACE::DOMDocument&,
                                            std::map<int, std::pair<int, int>>&)
{
}

int ZelContentManagerUtil::GetAdjustedEiId(int eiId) const
{
    const auto found = eiAdjustments_.find(eiId);
    return found == eiAdjustments_.end() ? eiId : found->second;
}

void ZelContentManagerUtil::MergeEi(const std::wstring&, const std::wstring&, int, int)
{
}
