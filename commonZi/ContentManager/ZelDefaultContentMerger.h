#pragma once
// The content merger used when no other is installed: the editor file merge of ZelContentManagerUtil.

#include "commonZi/ContentManager/ZelContentManagerUtil.h"
#include "commonZi/IZelContentMerger.h"

/**
    Merges an editor file into the open document through a ZelContentManagerUtil made for it with
    editor document id 0. One merge; main thread only.
*/
class ZelDefaultContentMerger : public IZelContentMerger
{
public:
    explicit ZelDefaultContentMerger(KelDocument& document);
    ~ZelDefaultContentMerger() override;

    void SetEiIds(const std::set<int>& eiIds) override;
    void SetEiAdjustments(const std::map<std::int32_t, std::int32_t>& adjustments) override;
    void SetMergeOptions(bool flag, const std::wstring& text) override;
    /** ZelContentManagerUtil::MakeMerge (its errors propagate); true when the document is an open
        page document of the system (a document id and doc type 1), the only kind whose EIs the merge
        updates: false when nothing could be merged. */
    bool MakeMerge(const std::wstring& path) override;

private:
    KelDocument* document_;
    ZelContentManagerUtil util_;
};
