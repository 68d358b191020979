#include "ui/browser/list/ZelItemSorter.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ui/browser/ZelItem.h"
#include "ui/browser/display/ItemDisplayCompare.h"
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

namespace {

// An item and the text it sorts by.
struct SortRecord
{
    const wchar_t* text;
    ZelItem* item;
};

// The records of the items when every item is of one kind whose display gives the column's text;
// empty otherwise.
std::vector<SortRecord> SortRecordsOf(const std::vector<ZelItem*>& items, int column)
{
    const int kind = items.front()->GetKind();
    const ZelItemDisplay* display = GetItemDisplay(kind);
    if (display == nullptr)
        return {};
    std::vector<SortRecord> records;
    records.reserve(items.size());
    for (ZelItem* item : items) {
        if (item->GetKind() != kind)
            return {};
        const std::wstring* text = display->GetSortText(item, column);
        if (text == nullptr)
            return {};
        records.push_back({text->c_str(), item});
    }
    return records;
}

// Whether the items are in the order of the key by the texts the display of their one kind gives;
// none when the texts do not decide it (items of several kinds, a column without texts). False at
// the first pair out of order: the items are sorted then either way.
std::optional<bool> TextsInOrder(const std::vector<ZelItem*>& items, const ZelItemSorter::SortKey& key)
{
    const int kind = items.front()->GetKind();
    const ZelItemDisplay* display = GetItemDisplay(kind);
    if (display == nullptr)
        return std::nullopt;
    const std::wstring* previous = nullptr;
    for (ZelItem* item : items) {
        if (item->GetKind() != kind)
            return std::nullopt;
        const std::wstring* text = display->GetSortText(item, key.first);
        if (text == nullptr)
            return std::nullopt;
        if (previous != nullptr) {
            const int order = CompareItemTexts(text->c_str(), previous->c_str());
            if (key.second ? order < 0 : order > 0)
                return false;
        }
        previous = text;
    }
    return true;
}

} // namespace

bool ZelItemSorter::IsSorted(const std::vector<ZelItem*>& items) const
{
    if (items.size() < 2)
        return true;
    if (keys_.size() == 1)
        if (const std::optional<bool> inOrder = TextsInOrder(items, keys_.front()))
            return *inOrder;
    return std::is_sorted(items.begin(), items.end(), ZelItemSorter(*this));
}

void ZelItemSorter::Sort(std::vector<ZelItem*>& items) const
{
    if (items.size() < 2)
        return;
    // Compare would give the same answers on the items as these comparisons on their records, so
    // std::sort moves both the same way, equal items included.
    std::vector<SortRecord> records;
    if (keys_.size() == 1)
        records = SortRecordsOf(items, keys_.front().first);
    if (records.empty()) {
        std::sort(items.begin(), items.end(), ZelItemSorter(*this));
        return;
    }
    if (keys_.front().second)
        std::sort(records.begin(), records.end(),
                  [](const SortRecord& a, const SortRecord& b) { return CompareItemTexts(a.text, b.text) < 0; });
    else
        std::sort(records.begin(), records.end(),
                  [](const SortRecord& a, const SortRecord& b) { return CompareItemTexts(a.text, b.text) > 0; });
    for (size_t i = 0; i < records.size(); ++i)
        items[i] = records[i].item;
}
