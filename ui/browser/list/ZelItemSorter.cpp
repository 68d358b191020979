#include "ui/browser/list/ZelItemSorter.h"

#include "ui/browser/ZelItem.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplay.h"

ZelItemSorter::ZelItemSorter() : keys_{{0, false}} {}

ZelItemSorter::~ZelItemSorter() = default;

const ZelItemDisplay* ZelItemSorter::DisplayOf(int kind) const
{
    if (displayKind_ != kind) {
        display_ = GetItemDisplay(kind);
        displayKind_ = kind;
    }
    return display_;
}

void ZelItemSorter::SetSortKey(int column, bool ascending)
{
    keys_.assign(1, SortKey{column, ascending});
}

void ZelItemSorter::SetSortKeys(const std::vector<SortKey>& keys)
{
    keys_ = keys;
}

bool ZelItemSorter::Compare(ZelItem* a, ZelItem* b) const
{
    const ZelItemDisplay* display = DisplayOf(a->GetKind());
    if (display == nullptr)
        return false;
    for (const SortKey& key : keys_)
    {
        const int result = display->Compare(a, b, key.first);
        if (result != 0)
            return key.second ? result < 0 : result > 0;
    }
    return false;
}
