// The document's pages as the system sees them: listing and finding them by server page id,
// putting them into the server's order, and the layout of an EI on each page.

#include "commonZi/KelDocument.h"

#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IIntData.h"
#include "host/base/HostConstants.h"
#include "host/documents/IDocumentSetupPrefs.h"
#include "host/layout/ISpread.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/commands/IMovePageData.h"
#include "host/layout/commands/INewSpreadCmdData.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>
#include <map>
#include <utility>

namespace
{

// The last spread of the document's spread list; null without one.
hs::UIDRef LastSpread(const hs::UIDRef& document)
{
    // The count is tested before the index is formed, because an empty list would otherwise ask
    // for spread -1; with three spreads the last one has index 2.
    const hs::InterfacePtr<hs::ISpreadList> spreads(document, hs::IID_ISPREADLIST);
    if (!spreads || spreads->GetSpreadCount() == 0)
        return hs::UIDRef();
    return hs::UIDRef(document.GetDataBase(), spreads->GetNthSpreadUID(spreads->GetSpreadCount() - 1));
}

// Adds one spread of one page of the document's page size at the end; true when the command succeeds.
bool AddSpreadAtEnd(const hs::UIDRef& document)
{
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kNewSpreadCmdBoss));
    const hs::InterfacePtr<hs::INewSpreadCmdData> data(command, hs::IID_INEWSPREADCMDDATA);
    const hs::InterfacePtr<hs::IIntData> option(command, hs::IID_IINTDATA);
    const hs::InterfacePtr<hs::IDocumentSetupPrefs> setup(document, hs::IID_IDOCUMENTSETUPPREFS);
    // With any of the four interfaces missing, the method returns before a command is processed,
    // so the document is unchanged and no host error needs clearing.
    if (!command || !data || !option || !setup)
        return false;
    data->Set(document, 1, -1, 1, -1, 0, 0, 0, hs::PMPoint{setup->GetPageWidth(), setup->GetPageHeight()});
    option->Set(-1);
    if (hs::CmdUtils::ProcessCommand(command) == hs::kSuccess)
        return true;
    // The refusal is not reported; it must not block the move that follows.
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    return false;
}

// The pages the spread holds.
std::vector<ZiPage> PagesOf(const hs::UIDRef& spread)
{
    std::vector<ZiPage> pages;
    const hs::InterfacePtr<hs::ISpread> pagesOfSpread(spread, hs::IID_ISPREAD);
    if (!pagesOfSpread)
        return pages;
    for (hs::int32 i = 0; i < pagesOfSpread->GetNumPages(); ++i)
        pages.emplace_back(hs::UIDRef(spread.GetDataBase(), pagesOfSpread->GetNthPageUID(i)));
    return pages;
}

} // namespace

// Appends to the caller's vector without clearing it. The base class lists plain ZiPage objects,
// so they are collected apart and each is wrapped as a KelPage.
void KelDocument::GetPages(std::vector<KelPage>& pages) const
{
    std::vector<ZiPage> listed;
    ZiDocument::GetPages(listed);
    for (const ZiPage& page : listed)
        pages.emplace_back(page);
}

// Scans the pages in document order, so the first page with the id wins. Without a match the
// argument is overwritten with a default KelPage, and callers test it with IsValid.
void KelDocument::FindPageById(KelPage& page, std::int32_t pageId) const
{
    std::vector<KelPage> pages;
    GetPages(pages);
    const auto found = std::find_if(pages.begin(), pages.end(),
                                    [pageId](const KelPage& candidate) { return candidate.GetPageId() == pageId; });
    page = found != pages.end() ? *found : KelPage();
}

// Compares the EI id that each page resolves to, which is 0 for a page with no stored id; a set
// holding 0 therefore selects those pages too. Matches are appended in document order.
void KelDocument::GetPagesOfEis(const std::set<int>& eiIds, std::vector<KelPage>& pages) const
{
    std::vector<KelPage> all;
    GetPages(all);
    for (const KelPage& page : all)
        if (eiIds.count(page.GetEiId()) != 0)
            pages.push_back(page);
}

void KelDocument::GetCheckedOutPages(std::vector<KelPage>& pages) const
{
    std::vector<KelPage> all;
    GetPages(all);
    for (const KelPage& page : all)
        if (IsEiCheckedOut(page.GetEiId()))
            pages.push_back(page);
}

// Returns the host's result instead of throwing. After a refusal the host's error is left pending,
// and the caller has to clear it, as SortPages does. A missing interface gives kFailure before
// anything is processed.
int KelDocument::MovePageToSpread(const hs::UIDRef& page, const hs::UIDRef& spread, int value, int position)
{
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kMovePageCmdBoss));
    const hs::InterfacePtr<hs::IMovePageData> data(command, hs::IID_IMOVEPAGEDATA);
    const hs::InterfacePtr<hs::IBoolData> option(command, hs::IID_IBOOLDATA);
    const hs::InterfacePtr<hs::IIntData> code(command, hs::IID_IINTDATA2);
    if (!command || !data || !option || !code)
        return hs::kFailure;
    command->SetItemList(hs::UIDList(page));
    data->Set(spread, value, 1, -1);
    option->Set(hs::kFalse);
    code->Set(position);
    return hs::CmdUtils::ProcessCommand(command);
}

// Rebuilds the page sequence by moving each page, in ascending order number, onto spreads added at
// the end. An even number opens a spread; an odd one joins the last spread, unless it comes first
// or follows another odd one. Orders 1, 2, 3, 4 give the spreads 1, then 2 and 3, then 4; orders
// 1, 3 give two spreads of one page.
void KelDocument::SortPages()
{
    // The order numbers are read once, before the first move, so the sort compares plain integers.
    // Pages with the same number end up in no particular sequence, since std::sort is not stable.
    std::vector<std::pair<std::int32_t, KelPage>> pages;
    {
        std::vector<KelPage> listed;
        GetPages(listed);
        for (const KelPage& page : listed)
            pages.emplace_back(page.GetOrder(), page);
    }
    std::sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    bool newSpread = true;
    hs::UIDRef target;
    for (const auto& [order, page] : pages) {
        const bool odd = order % 2 != 0;
        std::vector<ZiPage> placeholders;
        if (newSpread || !odd) {
            if (AddSpreadAtEnd(GetUIDRef())) {
                target = LastSpread(GetUIDRef());
                // The blank pages that came with the new spread are listed before the move; listed
                // afterwards, they would include the moved page, which would then be deleted.
                placeholders = PagesOf(target);
            }
        } else {
            target = LastSpread(GetUIDRef());
        }
        if (MovePageToSpread(page.GetUIDRef(), target, 1, odd ? -2 : 0) != hs::kSuccess) {
            // Reported by the exception; the host's pending error must not block the caller's commands.
            hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
            ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, Translate(L"Can't move page")));
        }
        // Deleted only after the move, so that the new spread holds a page at every moment. The
        // list is empty when the page joined an existing spread.
        for (const ZiPage& placeholder : placeholders)
            placeholder.Delete();
        // An odd page closes its spread, so the next page opens a new one even if its number is
        // odd too.
        newSpread = odd;
    }
}

bool KelDocument::GetEiLayouts(std::int32_t eiId, std::vector<EiLayout>& layouts)
{
    const std::int32_t type = GetEiType(eiId);
    // Types 1 and 2 have no layouts here; testing this first avoids collecting their frames,
    // although the overload below tests it again for callers that bring their own frames.
    if (type == 1 || type == 2)
        return false;
    std::vector<KelPageItem> frames;
    GetEiFrames({eiId}, frames, false, false);
    return GetEiLayouts(eiId, frames, layouts);
}

// Adds one entry per page: the box around the EI's frames there, as percentages of the page size,
// with their highest stacking position. Returns true only when this call added an entry.
bool KelDocument::GetEiLayouts(std::int32_t eiId, const std::vector<KelPageItem>& frames,
                               std::vector<EiLayout>& layouts)
{
    const std::int32_t type = GetEiType(eiId);
    if (type == 1 || type == 2)
        return false;

    struct PageFrames {
        double width = 0;
        double height = 0;
        // Points into the caller's frames vector, which stays unchanged for the whole call.
        std::vector<const KelPageItem*> frames;
    };
    std::map<std::int32_t, PageFrames> byPage;
    for (const KelPageItem& frame : frames) {
        KelPage page;
        if (frame.GetEiId() != eiId || !frame.GetPage(page))
            continue;
        // Only the first frame found on a page creates the entry, so the page size is read once
        // per page.
        const auto [entry, first] = byPage.try_emplace(page.GetPageId());
        if (first)
            page.GetSize(entry->second.width, entry->second.height);
        entry->second.frames.push_back(&frame);
    }

    bool appended = false;
    for (const auto& [pageId, page] : byPage) {
        double left = 0;
        double top = 0;
        double width = 0;
        double height = 0;
        // The zero tests keep the percentages from dividing by nothing. The box starts from the
        // first frame's bounds, since starting from zeros would pull left and top to the page
        // origin; front() is valid because an entry is created together with its first frame.
        if (page.width == 0 || page.height == 0 || !page.frames.front()->GetBounds(left, top, width, height))
            continue;
        double right = left + width;
        double bottom = top + height;
        int highest = 0;
        bool stacked = false;
        for (const KelPageItem* frame : page.frames) {
            double l = 0;
            double t = 0;
            double w = 0;
            double h = 0;
            if (!frame->GetBounds(l, t, w, h))
                continue;
            // The box is widened by edges, not by sizes: frames at left 10 with width 40 and left
            // 30 with width 50 give left 10 and right 80. On a page 200 wide, 10 and 70 are then
            // measured against 200.
            left = std::min(left, l);
            top = std::min(top, t);
            right = std::max(right, l + w);
            bottom = std::max(bottom, t + h);
            int position = 0;
            if (frame->GetStackingPosition(position)) {
                stacked = true;
                highest = std::max(highest, position);
            }
        }
        // A page where no frame reports a stacking position gets no entry, as it could not be
        // ranked in the sort below.
        if (!stacked)
            continue;
        layouts.push_back({eiId, pageId, CalcPercentage(left, page.width), CalcPercentage(top, page.height),
                           CalcPercentage(right - left, page.width), CalcPercentage(bottom - top, page.height),
                           highest});
        appended = true;
    }
    // Sorts the whole vector, including entries the caller already had in it, from lowest to
    // highest stacking position.
    std::sort(layouts.begin(), layouts.end(),
              [](const EiLayout& a, const EiLayout& b) { return a.stackingPosition < b.stackingPosition; });
    return appended;
}

// Both branches overwrite the page, so no result of an earlier lookup survives. Each call scans
// the document's pages again.
void KelDocument::LocatePage::Locate(KelPage& page, std::int32_t pageId)
{
    if (target_ != nullptr)
        target_->FindPageById(page, pageId);
    else
        page = KelPage();
}
