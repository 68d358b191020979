/*
 * Gives access to the data stored on a page and brings its adverts, tags and template items into
 * line with a record or a template page. Stored values go through a VyZiPageData made for each
 * call, and the transient flags through an interface on the page itself. GetItems supplies the
 * frames that the advert, tag and template methods work on, and DuplicateItemsFrom carries items
 * between pages by way of the scrap. Many of these methods are const although they change the
 * document: const covers only the page object.
 */
#include "commonZi/KelPage.h"

#include "InDesignModel/Interfaces/IVyTransPageData.h"
#include "common/VyLogger.h"
#include "commonZi/DocObserverSuspension.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/VyZiPageData.h"
#include "host/objects/InterfacePtr.h"
#include "session/ZelLoginData.h"
#include "soap/Commands/SDApplyDocPage.h"
#include "soap/Commands/SDDocPageAd.h"
#include "soap/Commands/SDReplaceTag.h"

#include <string>

namespace {

// The item type of an advert frame.
constexpr std::int32_t kAdvertType = 1;

double MicrometresToPoints(int micrometres)
{
    // An inch is 25400 micrometres or 72 points, so a gutter of 5000 becomes about 14.17 points.
    // The 72.0 makes the whole calculation floating point, which avoids integer truncation and
    // overflow.
    return micrometres * 72.0 / 25400.0;
}

void DeleteFrames(const hs::UIDRef& document, const std::vector<KelPageItem>& frames)
{
    ZiDocument(document).DeleteItems(std::vector<ZiPageItem>(frames.begin(), frames.end()));
}

// The items whose template flag is set.
std::vector<KelPageItem> TemplateItems(const std::vector<KelPageItem>& items)
{
    std::vector<KelPageItem> kept;
    for (const KelPageItem& item : items) {
        if (item.IsTemplate())
            kept.push_back(item);
    }
    return kept;
}

}  // namespace

std::int32_t KelPage::GetPageId() const
{
    return VyZiPageData(*this).GetPageId();
}

void KelPage::SetPageId(std::int32_t id)
{
    VyZiPageData(*this).SetPageId(id);
}

std::int32_t KelPage::GetOrder() const
{
    return VyZiPageData(*this).GetOrder();
}

void KelPage::SetOrder(std::int32_t order)
{
    VyZiPageData(*this).SetOrder(order);
}

std::int32_t KelPage::GetExtraEiId() const
{
    return VyZiPageData(*this).GetExtraEiId();
}

// The stored id is not the EI id itself: the page's own document translates it. A stored 0 means
// no EI and is answered without asking the document.
std::int32_t KelPage::GetEiId() const
{
    const std::int32_t stored = GetExtraEiId();
    if (stored == 0)
        return 0;
    return KelDocument(GetDocumentUIDRef()).GetEiIdFromExtraId(stored);
}

void KelPage::RemoveData()
{
    VyZiPageData(*this).RemoveData();
}

// Does nothing when the page lacks the interface; the caller is not told. The other two flag
// setters behave the same way.
void KelPage::SetTransientFlag1(bool value)
{
    if (const hs::InterfacePtr<IVyTransPageData> data(GetUIDRef(), IVyTransPageData::kDefaultIID); data)
        data->SetFlag1(value);
}

void KelPage::SetTransientFlag2(bool value)
{
    if (const hs::InterfacePtr<IVyTransPageData> data(GetUIDRef(), IVyTransPageData::kDefaultIID); data)
        data->SetFlag2(value);
}

void KelPage::SetTransientFlag3(bool value)
{
    if (const hs::InterfacePtr<IVyTransPageData> data(GetUIDRef(), IVyTransPageData::kDefaultIID); data)
        data->SetFlag3(value);
}

// Appends to the vector without clearing it. The host list is filled first and excluded kinds are
// dropped afterwards, so the result can be shorter than the list.
void KelPage::GetItems(std::vector<KelPageItem>& items, bool expandGroups, bool includeStoryFrames, bool includeGroups,
                       bool includeCellFrames) const
{
    hs::UIDList list(GetUIDRef().GetDataBase());
    CollectPageItems(list, expandGroups, includeStoryFrames, includeGroups, includeCellFrames);
    for (hs::int32 i = 0; i < list.Length(); ++i) {
        KelPageItem item(list.GetRef(i));
        if (!item.IsExcludedKind())
            items.push_back(item);
    }
}

// The result tells only whether the copy to the scrap succeeded. What was pasted has to be read
// from the pasted vector, which is appended to and may be null when the caller does not need it.
bool KelPage::DuplicateItemsFrom(const std::vector<KelPageItem>& items, const KelPage& source,
                                 std::vector<KelPageItem>* pasted, bool keepRefusal) const
{
    hs::UIDList list(source.GetUIDRef().GetDataBase());
    // Only the bare UIDs are taken over, so every item must belong to the source page's database;
    // a UID from another document would name a different object.
    for (const KelPageItem& item : items)
        list.Append(item.GetUIDRef().GetUID());
    hs::PMPoint origin;
    std::vector<std::wstring> names;
    std::vector<int> indices;
    std::vector<int> guideFlags;
    if (!source.CopyItemsToScrap(origin, list, names, indices, guideFlags))
        return false;
    // Starts after the copy, which only reads the source, and lasts until the method returns, so
    // it covers the paste. It nests inside the suspension that ReplaceTemplateItems already holds
    // on the same document.
    DocObserverSuspension suspension(GetDocumentUIDRef());
    hs::UIDList copies;
    PasteItemsFromScrap(origin, copies, names, indices, guideFlags, keepRefusal);
    for (hs::int32 i = 0; pasted != nullptr && i < copies.Length(); ++i)
        pasted->emplace_back(copies.GetRef(i));
    return true;
}

// Keyed by the item's id, which PlaceAds compares with the advert id of each row. When two frames
// carry the same id, the later one is kept.
std::map<std::int32_t, KelPageItem> KelPage::CollectAdFrames() const
{
    std::vector<KelPageItem> items;
    GetItems(items, true, true, true, true);
    std::map<std::int32_t, KelPageItem> frames;
    for (const KelPageItem& item : items) {
        if (item.GetType() == kAdvertType)
            frames.insert_or_assign(item.GetId(), item);
    }
    return frames;
}

// Lays the adverts out on a grid inside the page margins: known adverts are moved and refreshed,
// new ones get a frame, and those left over are deleted.
void KelPage::PlaceAds(const SDApplyDocPage& record) const
{
    const int columns = record.GetIntField8();
    const int rows = record.GetIntField7();
    // Stops before any frame is touched, so a refused grid leaves the adverts as they were. It
    // also keeps the divisions below from dividing by zero.
    if (columns <= 0 || rows <= 0) {
        const std::string message = "page " + std::to_string(GetPageId()) + ": advert grid of " +
                                    std::to_string(columns) + " columns and " + std::to_string(rows) +
                                    " rows refused";
        LogErrorCString("{}", message.c_str());
        return;
    }
    const double columnGutter = MicrometresToPoints(record.GetIntField10());
    const double rowGutter = MicrometresToPoints(record.GetIntField9());
    double width = 0;
    double height = 0;
    GetMarginBoxSize(width, height);
    // The gutters lie only between modules, one fewer than the columns. A width of 500 with 5
    // columns and gutters of 10 leaves 460, or 92 per module.
    const double moduleWidth = (width - (columns - 1) * columnGutter) / columns;
    const double moduleHeight = (height - (rows - 1) * rowGutter) / rows;

    // Serves as a checklist: each advert found in the record is erased from it, and whatever
    // remains at the end is deleted.
    std::map<std::int32_t, KelPageItem> frames = CollectAdFrames();
    for (int i = 0; i < record.GetDocPageAdCount(); ++i) {
        SDDocPageAd ad;
        if (!record.GetDocPageAd(i, ad))
            continue;
        const double x = ad.GetIntField1() * (moduleWidth + columnGutter);
        const double y = ad.GetIntField2() * (moduleHeight + rowGutter);
        // An advert spans the gutters between its modules but not the one after the last. With
        // modules of 92 and gutters of 10, column 1 and a span of 2 give x 102 and width 194.
        const double adWidth = ad.GetIntField3() * (moduleWidth + columnGutter) - columnGutter;
        const double adHeight = ad.GetIntField4() * (moduleHeight + rowGutter) - rowGutter;
        const std::int32_t advertId = ad.GetIntField0();
        const auto existing = frames.find(advertId);
        if (existing == frames.end()) {
            KelPageItem frame(CreateFrame(x, y, adWidth, adHeight, true));
            if (!frame.IsValid())
                continue;
            // Type and id are what CollectAdFrames looks for, so they let the next run find this
            // frame again. The new frame is not entered in the checklist, and the final deletion
            // passes it by.
            frame.SetType(kAdvertType);
            frame.SetId(advertId);
            frame.SetTagRegistration(ad.GetStringField5());
            frame.SetVirtualPathId(ad.GetIntField6());
            frame.PlaceVirtualPathFile(false);
            frame.SetFillColor(ZelLoginData::GetInstance().GetAdFrameColour());
            continue;
        }
        KelPageItem frame = existing->second;
        PlaceItem(x, y, adWidth, adHeight, frame, true);
        frame.SetTagRegistration(ad.GetStringField5());
        frame.SetVirtualPathId(ad.GetIntField6());
        frame.PlaceVirtualPathFile(false);
        // Comes last because it destroys the entry that the iterator refers to.
        frames.erase(existing);
    }
    std::vector<KelPageItem> unlisted;
    for (const auto& entry : frames)
        unlisted.push_back(entry.second);
    if (!unlisted.empty())
        DeleteFrames(GetDocumentUIDRef(), unlisted);
}

// When a tag name is repeated, the last row wins. Groups are opened and left out themselves, while
// story and cell frames are included, so that text at any of these places is reached.
void KelPage::ReplaceTags(const SDApplyDocPage& record) const
{
    std::map<std::wstring, std::wstring> tags;
    for (int i = 0; i < record.GetReplaceTagCount(); ++i) {
        SDReplaceTag row;
        if (record.GetReplaceTag(i, row))
            tags.insert_or_assign(row.GetStringField0(), row.GetStringField1());
    }
    std::vector<KelPageItem> items;
    GetItems(items, true, true, false, true);
    for (KelPageItem& item : items) {
        if (item.IsReplaceTags())
            item.ReplaceTags(tags);
    }
}

// Swaps the page's template items for copies of those on the template page. Groups are taken
// whole, not opened, so a group flagged as template is deleted and copied as one item.
void KelPage::ReplaceTemplateItems(const KelPage& templatePage) const
{
    DocObserverSuspension suspension(GetDocumentUIDRef());
    std::vector<KelPageItem> items;
    GetItems(items, false, false, true, false);
    const std::vector<KelPageItem> old = TemplateItems(items);
    if (!old.empty())
        DeleteFrames(GetDocumentUIDRef(), old);

    std::vector<KelPageItem> templateItems;
    templatePage.GetItems(templateItems, false, false, true, false);
    const std::vector<KelPageItem> sources = TemplateItems(templateItems);
    // The old items are already gone here, so a template page without template items leaves this
    // page with none.
    if (sources.empty())
        return;
    std::vector<KelPageItem> copies;
    DuplicateItemsFrom(sources, templatePage, &copies);
    // Gives each copy a box id of its own, so that it is not mistaken for the item it was copied
    // from.
    for (KelPageItem& copy : copies)
        copy.AssignNewBoxId();
}

// Shows both the translated EI id and the stored one, which tells a page without an EI from one
// whose stored id does not translate.
std::wstring KelPage::GetDebugText() const
{
    return L"Page\nNumber: " + std::to_wstring(GetPageNumber()) + L"\nID: " + std::to_wstring(GetPageId()) +
           L"\nID EI: " + std::to_wstring(GetEiId()) + L"\nID Extra EI: " + std::to_wstring(GetExtraEiId()) +
           L"\nOrden: " + std::to_wstring(GetOrder()) + L"\n\n";
}
