/*
 * Answers questions about one page of a document and carries out work on it: measuring, collecting
 * items, creating and placing frames, copying and pasting through the scrap, PDF export and
 * deletion. The page is held only as a reference; document, spread and layers are looked up from
 * it on each call. Positions are worked out in spread coordinates, by way of the page's
 * inner-to-spread matrix. Copy and paste form a pair: the origin and the three lists filled by the
 * copy are what the paste needs to restore offsets, layers and guide parts.
 */
#include "commonZi/ZiPage.h"

#include "common/VyConversions.h"
#include "common/VyLogger.h"
#include "commonZi/ZiDocument.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/HostConstants.h"
#include "host/base/PMRect.h"
#include "host/base/PMString.h"
#include "host/base/IDFile.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandSequence.h"
#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/ISysFileData.h"
#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocumentSetupPrefs.h"
#include "host/export/ExportIDs.h"
#include "host/export/IOutputPages.h"
#include "host/export/IPDFExportPrefs.h"
#include "host/export/IPDFPresetList.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IDocumentLayer.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ILayerList.h"
#include "host/layout/IMargins.h"
#include "host/layout/IPageList.h"
#include "host/layout/ISpread.h"
#include "host/layout/ISpreadLayer.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/ITransform.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/items/IItemLock.h"
#include "host/layout/items/IPageItemTypeUtils.h"
#include "host/layout/utils/IBoundsUtils.h"
#include "host/layout/utils/ILayerUtils.h"
#include "host/layout/utils/ILayoutUtils.h"
#include "host/layout/utils/IPathUtils.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/progress/ProgressSuppressor.h"
#include "host/scrap/IClipboardController.h"
#include "host/scrap/ICopyCmdData.h"
#include "host/scrap/IPageItemScrapData.h"
#include "host/scrap/ScrapIDs.h"
#include "host/session/ISession.h"
#include "host/swatches/ISwatchUtils.h"
#include "session/ZelLoginData.h"

#include <algorithm>
#include <cwctype>
#include <exception>

namespace {

// The page string as the page list gives it, with or without the section prefix.
bool ReadPageString(const hs::UIDRef& document, const hs::UIDRef& page, bool withPrefix, std::wstring& text)
{
    hs::InterfacePtr<hs::IPageList> list(document, hs::IID_IPAGELIST);
    if (!list)
        return false;
    hs::PMString string;
    // The prefix choice is sent as two opposite flags: with the prefix they are kTrue and kFalse,
    // without it kFalse and kTrue. They have to be changed together.
    list->GetPageString(page.GetUID(), &string, withPrefix ? hs::kTrue : hs::kFalse,
                        withPrefix ? hs::kFalse : hs::kTrue, 0, hs::kTrue);
    text = PMStringToWString(string);
    return true;
}

template <class T>
hs::InterfacePtr<T> QueryPageUtils()
{
    return hs::InterfacePtr<T>(hs::UtilsBoss::QueryUtils<T>());
}

// Processes the command; a failure leaves no pending host error behind.
bool ProcessQuietly(hs::ICommand* command)
{
    // A command that could not be created counts as a failure, so callers may pass the result of a
    // create call unchecked.
    if (command == nullptr)
        return false;
    if (hs::CmdUtils::ProcessCommand(command) == hs::kSuccess)
        return true;
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    return false;
}

std::wstring UpperCased(std::wstring text)
{
    // The mapping is one character to one character and follows the current C locale, so the
    // length of the text never changes.
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return text;
}

// The preset of the session whose name equals the name when both are upper-cased; -1 when none.
hs::int32 FindPresetIgnoringCase(const hs::IPDFPresetList& presets, const std::wstring& name)
{
    const std::wstring wanted = UpperCased(name);
    for (hs::int32 i = 0; i < presets.GetNumPresets(); ++i)
    {
        hs::PMString presetName;
        // The first match in list order wins, so of two presets that differ only in case the
        // earlier one is used. A preset whose name cannot be read is skipped.
        if (presets.GetNthPresetName(i, presetName) && UpperCased(PMStringToWString(presetName)) == wanted)
            return i;
    }
    return -1;
}

// Sets the item's position lock inside a database transaction.
void SetLockedInTransaction(hs::IItemLock& lock, hs::IDataBase* db, bool locked)
{
    // The lock flag is written straight to the interface and not through a command, so the write
    // brings its own transaction.
    db->BeginTransaction();
    lock.SetLocked(locked ? hs::kTrue : hs::kFalse);
    db->EndTransaction();
}

}  // namespace

hs::UIDRef ZiPage::GetDocumentUIDRef() const
{
    hs::IDataBase* db = ref_.GetDataBase();
    return db != nullptr ? hs::UIDRef(db, db->GetRootUID()) : hs::UIDRef();
}

int ZiPage::GetPageNumber() const
{
    hs::InterfacePtr<hs::IPageList> list(GetDocumentUIDRef(), hs::IID_IPAGELIST);
    // The page list counts from 0 and callers get numbers from 1: index 4 is page 5. Without a
    // page list the result is 0, which is no valid page number.
    return list ? list->GetPageIndex(ref_.GetUID()) + 1 : 0;
}

// Reads the page string without its section prefix and parses it as a number, so it follows the
// document's numbering and may differ from GetPageNumber. A string the parser rejects is logged
// and gives 0, the same value as a missing page list.
int ZiPage::GetFolioNumber() const
{
    std::wstring text;
    if (!ReadPageString(GetDocumentUIDRef(), ref_, false, text))
        return 0;
    try
    {
        return ParseIntForLocale(text, "C");
    }
    catch (const std::exception& error)
    {
        VyLogger::GetInstance().LogError("{}", error.what());
        return 0;
    }
}

std::wstring ZiPage::GetPageString() const
{
    std::wstring text;
    // The result can be ignored because the text stays empty when the document has no page list.
    ReadPageString(GetDocumentUIDRef(), ref_, true, text);
    return text;
}

int ZiPage::GetPageSide() const
{
    hs::InterfacePtr<hs::ILayoutUtils> utils(hs::UtilsBoss::QueryUtils<hs::ILayoutUtils>());
    if (!utils || !IsValid())
        return 0;
    // The codes are not in reading order: single is 1, right is 2, left is 3. Any other position
    // gives 0, as does a null page.
    switch (utils->GetPagePosition(ref_))
    {
    case hs::ILayoutUtils::kLeftPage:
        return 3;
    case hs::ILayoutUtils::kSinglePage:
        return 1;
    case hs::ILayoutUtils::kRightPage:
        return 2;
    default:
        return 0;
    }
}

void ZiPage::GetSize(double& width, double& height) const
{
    hs::InterfacePtr<hs::IGeometry> geometry(ref_, hs::IID_IGEOMETRY);
    // Without a geometry both outputs keep their old values, so callers should initialise them
    // first.
    if (!geometry)
        return;
    const hs::PMRect bounds = geometry->GetPathBoundingBox();
    width = bounds.Width();
    height = bounds.Height();
}

void ZiPage::GetSpreadBounds(double& left, double& top, double& width, double& height) const
{
    hs::InterfacePtr<hs::IGeometry> geometry(ref_, hs::IID_IGEOMETRY);
    hs::InterfacePtr<hs::ITransform> transform(ref_, hs::IID_ITRANSFORM);
    if (!geometry || !transform)
        return;
    // The box is transformed before it is measured, so width and height are those in the spread
    // and can differ from GetSize when the page's matrix scales or rotates.
    const hs::PMRect bounds = transform->GetInnerToSpreadMatrix().Transform(geometry->GetPathBoundingBox());
    left = bounds.Left();
    top = bounds.Top();
    width = bounds.Width();
    height = bounds.Height();
}

void ZiPage::GetMarginBoxSize(double& width, double& height) const
{
    hs::InterfacePtr<hs::IGeometry> geometry(ref_, hs::IID_IGEOMETRY);
    hs::InterfacePtr<hs::IMargins> margins(ref_, hs::IID_IMARGINS);
    if (!geometry || !margins)
        return;
    hs::PMReal left = 0, top = 0, right = 0, bottom = 0;
    margins->GetMargins(&left, &top, &right, &bottom);
    const hs::PMRect bounds = geometry->GetPathBoundingBox();
    // Each edge is moved inwards by its margin before subtracting. With bounds from 0 to 600 and
    // left and right margins of 36, the width is (600 - 36) - (0 + 36) = 528.
    width = (bounds.Right() - right) - (bounds.Left() + left);
    height = (bounds.Bottom() - bottom) - (bounds.Top() + top);
}

// The left and top margins as a point in the page's inner coordinates, not yet in the spread. A
// page without margins gives the zero point.
hs::PMPoint ZiPage::GetMarginOffset() const
{
    hs::InterfacePtr<hs::IMargins> margins(ref_, hs::IID_IMARGINS);
    if (!margins)
        return {};
    hs::PMReal left = 0, top = 0, right = 0, bottom = 0;
    margins->GetMargins(&left, &top, &right, &bottom);
    return {left, top};
}

// Without margins the offset is zero and the result equals GetPageOrigin; without a transform the
// offset is returned untransformed.
hs::PMPoint ZiPage::GetMarginOrigin() const
{
    const hs::PMPoint offset = GetMarginOffset();
    hs::InterfacePtr<hs::ITransform> transform(ref_, hs::IID_ITRANSFORM);
    return transform ? transform->GetInnerToSpreadMatrix().Transform(offset) : offset;
}

hs::PMPoint ZiPage::GetPageOrigin() const
{
    hs::InterfacePtr<hs::ITransform> transform(ref_, hs::IID_ITRANSFORM);
    if (!transform)
        return {};
    const hs::PMRect inner{0, 0, 10, 10};
    // Only the corner (0, 0) is transformed; the size of the box has no influence on the result.
    return transform->GetInnerToSpreadMatrix().Transform(hs::PMPoint{inner.Left(), inner.Top()});
}

hs::PMPoint ZiPage::GetMarginOriginInSpread() const
{
    hs::InterfacePtr<hs::IMargins> margins(ref_, hs::IID_IMARGINS);
    hs::InterfacePtr<hs::ITransform> transform(ref_, hs::IID_ITRANSFORM);
    // When margins or transform are missing, the page origin stands in, which is itself the zero
    // point without a transform. Copy and paste both take their reference point from here, so
    // their difference stays consistent.
    if (!margins || !transform)
        return GetPageOrigin();
    hs::PMReal left = 0, top = 0, right = 0, bottom = 0;
    margins->GetMargins(&left, &top, &right, &bottom);
    // As in GetPageOrigin, only the corner of the box counts, here shifted by the margins: margins
    // of 36 and 48 transform the point (36, 48).
    const hs::PMRect moved{left, top, 10 + left, 10 + top};
    return transform->GetInnerToSpreadMatrix().Transform(hs::PMPoint{moved.Left(), moved.Top()});
}

// Finds the spread by asking each spread of the document for the page's index, so the cost grows
// with the number of spreads. A page that no listed spread contains gives the null reference, and
// callers then fail on their query for the spread interface.
hs::UIDRef ZiPage::GetSpreadRef() const
{
    hs::InterfacePtr<hs::ISpreadList> spreads(GetDocumentUIDRef(), hs::IID_ISPREADLIST);
    if (!spreads || !IsValid())
        return {};
    for (hs::int32 i = 0; i < spreads->GetSpreadCount(); ++i)
    {
        const hs::UIDRef spread(ref_.GetDataBase(), spreads->GetNthSpreadUID(i));
        hs::InterfacePtr<hs::ISpread> pages(spread, hs::IID_ISPREAD);
        if (pages && pages->GetPageIndex(ref_.GetUID()) >= 0)
            return spread;
    }
    return {};
}

void ZiPage::CollectPageItems(hs::UIDList& list, bool expandGroups, bool includeStoryFrames, bool includeGroups,
                              bool includeCellFrames) const
{
    hs::InterfacePtr<hs::ISpread> spread(GetSpreadRef(), hs::IID_ISPREAD);
    if (!spread)
        return;
    hs::UIDList items(ref_.GetDataBase());
    spread->GetItemsOnPage(spread->GetPageIndex(ref_.GetUID()), &items, hs::kFalse, hs::kFalse, hs::kTrue);
    hs::InterfacePtr<hs::IPageItemTypeUtils> types(hs::UtilsBoss::QueryUtils<hs::IPageItemTypeUtils>());
    for (hs::int32 i = 0; i < items.Length(); ++i)
    {
        const hs::UIDRef item = items.GetRef(i);
        // Without the type utility no item is recognised as a group, and each one is listed like a
        // frame.
        if (types && types->IsGroup(item))
        {
            if (includeGroups && !list.Contains(item.GetUID()))
                list.Append(item.GetUID());
            // Skips the descent as well, so the members of an unexpanded group are not visited at
            // all.
            if (!expandGroups)
                continue;
        }
        else
            list.Append(item.GetUID());
        hs::InterfacePtr<hs::IHierarchy> hierarchy(item, hs::IID_IHIERARCHY);
        // The collector starts below the item, which is why the item itself was dealt with above.
        // The bool flags arrive as 0 or 1, and 1 is the exact value for which the collector
        // follows story frames.
        CollectHierarchyItems(hierarchy.get(), list, expandGroups, includeStoryFrames, includeGroups, includeCellFrames);
    }
}

ZiPageItem ZiPage::CreateFrame(double x, double y, double width, double height, bool fromMargin) const
{
    const hs::PMPoint origin = fromMargin ? GetMarginOrigin() : GetPageOrigin();
    // The offsets are added to an origin already in spread coordinates: origin (100, 50) with x
    // 10, y 20, width 200 and height 80 gives a box from (110, 70) to (310, 150).
    const hs::PMRect bounds{origin.x + x, origin.y + y, origin.x + x + width, origin.y + y + height};
    hs::InterfacePtr<hs::ILayerList> layers(GetDocumentUIDRef(), hs::IID_ILAYERLIST);
    hs::InterfacePtr<hs::ISpread> spread(GetSpreadRef(), hs::IID_ISPREAD);
    hs::InterfacePtr<hs::IPathUtils> paths = QueryPageUtils<hs::IPathUtils>();
    if (!layers || !spread || !paths)
        return ZiPageItem();
    // The frame goes on the part that the first document layer has on this page's spread, not on
    // the active layer as in PasteItemsFromScrap.
    const hs::UID layer = spread->GetSpreadLayerUID(layers->GetNthLayerUID(0), hs::kFalse);
    if (layer == hs::kInvalidUID)
        return ZiPageItem();
    const hs::UID frame = paths->CreateRectangleFrame(hs::UIDRef(ref_.GetDataBase(), layer), bounds, 2, hs::kTrue, 2, 1);
    if (frame == hs::kInvalidUID)
    {
        // The failure is reported by the empty item alone, so the host's pending error is cleared.
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
        return ZiPageItem();
    }
    return ZiPageItem(hs::UIDRef(ref_.GetDataBase(), frame));
}

// Works in two steps, first moving the item to the target corner and then setting its size. A
// failed step has its host error cleared and does not stop the other.
void ZiPage::PlaceItem(double x, double y, double width, double height, const ZiPageItem& item, bool fromMargin) const
{
    const hs::PMPoint origin = fromMargin ? GetMarginOrigin() : GetPageOrigin();
    const hs::PMPoint target{origin.x + x, origin.y + y};
    hs::InterfacePtr<hs::IGeometry> geometry(item.GetUIDRef(), hs::IID_IGEOMETRY);
    hs::InterfacePtr<hs::ITransform> transform(item.GetUIDRef(), hs::IID_ITRANSFORM);
    hs::InterfacePtr<hs::ITransformUtils> mover = QueryPageUtils<hs::ITransformUtils>();
    hs::InterfacePtr<hs::IBoundsUtils> sizer = QueryPageUtils<hs::IBoundsUtils>();
    if (!geometry || !transform || !mover || !sizer)
        return;
    // The move is relative, so the current box is needed in spread coordinates: an item whose left
    // edge is at 100 and whose target is 130 moves by 30.
    const hs::PMRect bounds = transform->GetInnerToSpreadMatrix().Transform(geometry->GetPathBoundingBox());
    if (mover->MoveItems(hs::UIDList(item.GetUIDRef()), {target.x - bounds.Left(), target.y - bounds.Top()}) !=
        hs::kSuccess)
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    if (sizer->SetItemBounds(item.GetUIDRef(), {target.x, target.y, target.x + width, target.y + height}) != hs::kSuccess)
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
}

// Records, for each item, the index of its layer name and whether it lies on a guide part, then
// copies the items. The three lists are added to and not cleared, so they should be empty on
// entry. They are filled even when the copy then fails.
bool ZiPage::CopyItemsToScrap(hs::PMPoint& origin, const hs::UIDList& items, std::vector<std::wstring>& names,
                              std::vector<int>& indices, std::vector<int>& guideFlags) const
{
    origin = GetMarginOriginInSpread();
    hs::InterfacePtr<hs::ILayerUtils> layers = QueryPageUtils<hs::ILayerUtils>();
    // Items are taken from last to first and entered at the front, so indices and guideFlags end
    // in item order. For items on layers A, B, A the names become A, B and the indices grow from 0
    // to 1, 0 to 0, 1, 0. Without the layer utility nothing is recorded, but the copy still goes
    // ahead.
    for (hs::int32 i = items.Length() - 1; i >= 0 && layers; --i)
    {
        hs::InterfacePtr<hs::ISpreadLayer> spreadLayer(layers->QueryLayerOf(items.GetRef(i)));
        hs::InterfacePtr<hs::IDocumentLayer> layer(
            spreadLayer ? hs::UIDRef(items.GetDataBase(), spreadLayer->GetDocLayerUID()) : hs::UIDRef(),
            hs::IID_IDOCUMENTLAYER);
        if (!layer)
        {
            // No layer to record: the item keeps its place in the lists and stays on the paste layer.
            indices.insert(indices.begin(), -1);
            guideFlags.insert(guideFlags.begin(), 0);
            continue;
        }
        const std::wstring name = PMStringToWString(layer->GetName());
        auto found = std::find(names.begin(), names.end(), name);
        // Names are appended at the end, unlike the indices, so that indices already recorded stay
        // valid.
        if (found == names.end())
            found = names.insert(names.end(), name);
        indices.insert(indices.begin(), static_cast<int>(found - names.begin()));
        guideFlags.insert(guideFlags.begin(), spreadLayer->IsGuideLayer() ? 1 : 0);
    }
    if (items.IsEmpty())
        return false;
    return ZiDocument(GetDocumentUIDRef()).CopyItemsToScrap(items) == hs::kSuccess;
}

// Pastes the scrap onto the active layer first and then moves each item to the layer recorded for
// it. The lists are matched to the pasted items by position, so they must come from the copy that
// filled the scrap. An early exit leaves pasted untouched.
void ZiPage::PasteItemsFromScrap(const hs::PMPoint& origin, hs::UIDList& pasted, const std::vector<std::wstring>& names,
                                 const std::vector<int>& indices, const std::vector<int>& guideFlags,
                                 bool keepRefusal) const
{
    hs::ISession* session = hs::GetExecutionContextSession();
    hs::InterfacePtr<hs::IClipboardController> clipboard(session, hs::IID_ICLIPBOARDCONTROLLER);
    hs::InterfacePtr<hs::IPageItemScrapData> scrap(
        clipboard ? static_cast<hs::IPageItemScrapData*>(clipboard->QueryHandler(hs::kPageItemFlavor)) : nullptr);
    if (!scrap || scrap->IsEmpty() || scrap->GetItemList().IsEmpty())
        return;

    hs::IDataBase* db = ref_.GetDataBase();
    hs::InterfacePtr<hs::ILayerList> layers(GetDocumentUIDRef(), hs::IID_ILAYERLIST);
    hs::InterfacePtr<hs::ILayerUtils> layerUtils = QueryPageUtils<hs::ILayerUtils>();
    hs::InterfacePtr<hs::ISpread> spread(GetSpreadRef(), hs::IID_ISPREAD);
    if (!layers || !spread)
        return;
    hs::UID activeLayer = layerUtils ? layerUtils->GetActiveLayer(db) : hs::kInvalidUID;
    // Without an active layer the first document layer is used, so the paste still has a target.
    if (activeLayer == hs::kInvalidUID)
        activeLayer = layers->GetNthLayerUID(0);
    const hs::UID pasteLayer = spread->GetSpreadLayerUID(activeLayer, hs::kFalse);
    hs::InterfacePtr<hs::ICommand> paste(hs::CmdUtils::CreateCommand(hs::kPasteCmdBoss));
    hs::InterfacePtr<hs::ICopyCmdData> data(paste, hs::IID_ICOPYCMDDATA);
    if (pasteLayer == hs::kInvalidUID || !data)
        return;
    data->Set(paste, scrap->GetItemList(), hs::UIDRef(db, pasteLayer), scrap.get(), 1);
    const hs::PMPoint target = GetMarginOriginInSpread();
    // Shifts the items by the difference between the two margin origins, so they keep their
    // distance from the margins: from origin (36, 36) to target (50, 40) the offset is (14, 4).
    data->SetOffset({target.x - origin.x, target.y - origin.y});
    // With keepRefusal the host's error stays pending for the caller to read; otherwise it is
    // cleared.
    const bool done = keepRefusal ? hs::CmdUtils::ProcessCommand(paste) == hs::kSuccess : ProcessQuietly(paste);
    if (!done || paste->GetItemList() == nullptr)
        return;
    pasted = *paste->GetItemList();

    for (hs::int32 i = 0; i < pasted.Length(); ++i)
    {
        const std::size_t place = static_cast<std::size_t>(i);
        // An item beyond the end of the list, marked -1 or with an index outside the names stays
        // on the paste layer. The sign is tested before the cast, as -1 would turn into a huge
        // unsigned number.
        if (place >= indices.size() || indices[place] < 0 || static_cast<std::size_t>(indices[place]) >= names.size())
            continue;
        const hs::int32 found = layers->FindByName(hs::PMString(names[static_cast<std::size_t>(indices[place])]));
        // Layers are matched by name and none is created, so an item whose layer this document
        // lacks stays where it was pasted.
        if (found < 0)
            continue;
        const hs::UID layer = layers->GetNthLayerUID(found);
        const hs::UIDRef item = pasted.GetRef(i);
        hs::InterfacePtr<hs::IItemLock> lock(item, hs::IID_IITEMLOCK);
        const bool locked = lock && lock->IsLocked();
        // The lock is lifted for the layer change and restored at the end of the pass, so the item
        // finishes as locked as it was pasted.
        if (locked)
            SetLockedInTransaction(*lock, db, false);
        hs::InterfacePtr<hs::ICommand> move(hs::CmdUtils::CreateCommand(hs::kMoveToLayerCmdBoss));
        hs::InterfacePtr<hs::IUIDData> moveTarget(move, hs::IID_IUIDDATA);
        if (moveTarget)
        {
            move->SetItemList(hs::UIDList(item));
            // The move takes the document layer, whereas the guide step below needs that layer's
            // guide part on this spread.
            moveTarget->Set(hs::UIDRef(db, layer));
            ProcessQuietly(move);
        }
        if (place < guideFlags.size() && guideFlags[place] == 1)
        {
            hs::InterfacePtr<hs::IHierarchy> guide(hs::UIDRef(db, spread->GetSpreadLayerUID(layer, hs::kTrue)),
                                                   hs::IID_IHIERARCHY);
            hs::InterfacePtr<hs::IHierarchy> child(item, hs::IID_IHIERARCHY);
            if (guide && child)
            {
                // Inside a sequence, so that undoing the paste takes the item out of the guide part
                // too: a change outside any step is not undone and would leave the guide part
                // naming a deleted item.
                hs::ICommandSequence* sequence = hs::CmdUtils::BeginCommandSequence();
                child->Remove();
                guide->AddChild(child.get());
                hs::CmdUtils::EndCommandSequence(sequence);
            }
        }
        if (locked)
            SetLockedInTransaction(*lock, db, true);
    }
}

// Exports this single page with a named preset. The command gets its own copy of the preset's
// settings, the given items are hidden for the duration of the export, and a reason is written to
// failure, if wanted, whenever the result is false.
bool ZiPage::ExportPdf(const std::wstring& path, const std::wstring& presetName, double& width, double& height,
                       const hs::UIDList* hiddenItems, const std::wstring& text, std::wstring* failure) const
{
    const auto fail = [failure](std::wstring why) {
        if (failure != nullptr)
            *failure = std::move(why);
        return false;
    };
    const hs::ProgressSuppressor quiet;
    hs::InterfacePtr<hs::IDocumentSetupPrefs> setup(GetDocumentUIDRef(), hs::IID_IDOCUMENTSETUPPREFS);
    if (!setup)
        return fail(L"the page's document has no page set-up");
    // The size comes from the document's set-up, not from this page's geometry, and is already
    // written when a later step fails.
    width = setup->GetPageWidth();
    height = setup->GetPageHeight();

    hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kPDFExportCmdBoss));
    hs::InterfacePtr<hs::IPDFExportPrefs> prefs(command, hs::IID_IPDFEXPORTPREFS);
    hs::ISession* session = hs::GetExecutionContextSession();
    hs::InterfacePtr<hs::IPMUnknown> workspace(session != nullptr ? session->QueryWorkspace() : nullptr);
    hs::InterfacePtr<hs::IPDFPresetList> presets(workspace, hs::IID_IPDFPRESETLIST);
    if (!prefs || !presets)
        return fail(L"the host's PDF export is not available");
    const hs::int32 index = FindPresetIgnoringCase(*presets, presetName);
    if (index < 0)
    {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kError, L"Preset {} NO encontrado", presetName);
        return fail(L"the PDF preset \"" + presetName + L"\" is not installed");
    }
    const hs::UIDRef style = presets->GetNthPresetRef(index);
    hs::InterfacePtr<hs::IPDFExportPrefs> stylePrefs(style, hs::IID_IPDFEXPORTPREFS);
    if (style.IsNull() || !stylePrefs)
        return fail(L"the PDF preset \"" + presetName + L"\" cannot be read");
    // From here on changes go to the command's copy, so the adjustments below affect this export
    // and leave the installed preset as it is.
    prefs->CopyFrom(*stylePrefs);
    if (ZelLoginData::GetInstance().GetPdfPresetSetting())
    {
        prefs->SetOptionA(1);
        prefs->SetOptionB(2);
    }
    hs::InterfacePtr<hs::IIntData> option(command, hs::IID_IPDFEXPORTOPTIONDATA);
    hs::InterfacePtr<hs::IIntData> flags(command, hs::IID_IUIFLAGDATA);
    hs::InterfacePtr<hs::ISysFileData> file(command, hs::IID_ISYSFILEDATA);
    hs::InterfacePtr<hs::IOutputPages> pages(command, hs::IID_IOUTPUTPAGES);
    if (!option || !flags || !file || !pages)
        return fail(L"the host's PDF export is not available");
    option->Set(0);
    flags->Set(0);
    file->Set(hs::IDFile(path));
    pages->Initialize(hs::UIDList(ref_), hs::kFalse);
    pages->SetName(hs::PMString(text));

    hs::InterfacePtr<hs::ISwatchUtils> itemUtils = QueryPageUtils<hs::ISwatchUtils>();
    // Decided once, so that the show command runs exactly when the hide command was attempted.
    const bool hide = hiddenItems != nullptr && !hiddenItems->IsEmpty() && itemUtils;
    if (hide)
        ProcessQuietly(hs::InterfacePtr<hs::ICommand>(itemUtils->CreateHideCommand(*hiddenItems)));
    // The host's message says why an export failed (a full disk among others); it is taken before
    // the error is cleared.
    const bool exported = hs::CmdUtils::ProcessCommand(command) == hs::kSuccess;
    if (!exported) {
        const std::wstring why = hs::ErrorUtils::PMGetGlobalErrorString().GetWString();
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
        // The return value is dropped on purpose: leaving here would skip the show command and
        // keep the items hidden.
        fail(why.empty() ? L"the PDF export failed" : why);
    }
    if (hide)
        ProcessQuietly(hs::InterfacePtr<hs::ICommand>(itemUtils->CreateShowCommand(*hiddenItems)));
    return exported;
}

bool ZiPage::Delete() const
{
    if (!IsValid())
        return false;
    hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kDeletePageCmdBoss));
    if (!command)
        return false;
    // The option is set only if the command offers it; its absence does not stop the deletion.
    if (hs::InterfacePtr<hs::IBoolData> option(command, hs::IID_IBOOLDATA); option)
        option->Set(hs::kFalse);
    command->SetItemList(hs::UIDList(ref_));
    // The command is not run through ProcessQuietly, so after a failure the host's error is left
    // for the caller. The page reference is not cleared after a success and should no longer be
    // used.
    return hs::CmdUtils::ProcessCommand(command) == hs::kSuccess;
}
