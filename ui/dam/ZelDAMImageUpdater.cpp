/*
 * Brings the linked images of a document up to date with their assets. After the dialog is
 * confirmed, Update collects the chosen frames, filters them while downloading each needed asset
 * once, and relinks the remaining frames in a second pass. Frames pass through unchanged when
 * their item may not be edited, and a failed relink is reported without stopping the others.
 */
#include "ui/dam/ZelDAMImageUpdater.h"

#include "InDesignModel/ContentManager/PlacingImageScope.h"
#include "common/VyTranslations.h"
#include "commonZi/ZiPlaceUtils.h"
#include "host/base/UIDList.h"
#include "host/layout/IHierarchy.h"
#include "host/links/ILinkedObject.h"
#include "host/links/ILinksPanelUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "ui/dam/ZelDAMUpdateDlg.h"
#include "ui/toolkit/VyMessageBoxes.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace
{

constexpr int kSelectedItems = 1;
constexpr int kLinksPanelSelection = 3;
constexpr int kEpsImagesOnly = 1;
constexpr int kWarningIcon = 2;

} // namespace

ZelDAMImageUpdater::ZelDAMImageUpdater(const hs::UIDRef& document) : document_(document) {}

void ZelDAMImageUpdater::Update()
{
    ZelDAMUpdateDlg dialog;
    if (RunModalDialog(dialog, std::wstring(), false) != 1)
        return;
    // Lives until Update returns, so it covers both the downloads and all relinking.
    const PlacingImageScope placing;

    std::vector<KelPageItem> frames;
    CollectFrames(dialog.GetResources(), frames);
    std::set<int> checkedOut;
    document_.GetContentCheckedOutEis(checkedOut);
    // Checkout rules apply only to a document that has an id and is not read-only; for others the
    // test below lets every frame pass.
    const bool guardsCheckouts = document_.GetDocumentId() != 0 && !document_.IsReadOnly();
    // A document without a file has no folder to download next to: nothing is downloaded.
    std::wstring documentPath;
    const bool hasFolder = document_.GetFilePath(documentPath);

    std::map<std::int32_t, std::wstring> downloads;
    std::vector<std::pair<KelPageItem, std::int32_t>> updates;
    for (KelPageItem& frame : frames)
    {
        const std::int32_t eiId = frame.GetEiId();
        // A frame with an item passes only when that item is checked out; a frame without one
        // passes unless it is edit-locked. With 12 as the only checked-out item, a frame of item
        // 12 goes on, one of item 15 is skipped, and one with item 0 depends on its lock.
        if (guardsCheckouts && (eiId != 0 || frame.IsEditLocked()) && (eiId == 0 || !checkedOut.contains(eiId)))
            continue;
        const std::int32_t binaryId = frame.GetBinaryId();
        if (binaryId <= 0)
            continue;
        // An embedded image or one without a linked resource cannot be relinked, so its asset id
        // is cleared. This comes before the image type filter and therefore also affects frames
        // which that filter would skip.
        if (frame.IsImageEmbedded() || !HasLinkedResource(frame.GetUIDRef()))
        {
            frame.SetBinaryId(0);
            continue;
        }
        if (dialog.GetImageType() == kEpsImagesOnly && !frame.HasLinkedFileType())
            continue;
        // Several frames can show the same asset, so the path is kept by asset id. An empty path
        // is kept too, which means a failed download is not tried again for the next frame.
        if (!downloads.contains(binaryId))
            downloads[binaryId] = hasFolder ? document_.DownloadBinaryInterchange(binaryId) : std::wstring();
        updates.emplace_back(frame, binaryId);
    }

    for (auto& [frame, binaryId] : updates)
    {
        const std::wstring& path = downloads[binaryId];
        // An empty path means that nothing was downloaded; the frame keeps its present link and no
        // message appears.
        if (path.empty() || frame.RelinkContent(path, true))
            continue;
        const std::wstring message = Translate(L"Error placing: ") + path + L"\n" + frame.GetLastError(true);
        ShowMessageBox(kWarningIcon, juce::String(Translate(L"Zel").c_str()), juce::String(message.c_str()));
    }
}

void ZelDAMImageUpdater::CollectFrames(int resources, std::vector<KelPageItem>& frames) const
{
    // Any value other than the two named ones takes the page items of the whole document.
    if (resources == kSelectedItems)
        document_.GetSelectedPageItems(frames, true, false);
    else if (resources == kLinksPanelSelection)
        CollectLinksPanelFrames(frames);
    else
        document_.GetPageItems(frames, true, false, true, true);
}

void ZelDAMImageUpdater::CollectLinksPanelFrames(std::vector<KelPageItem>& frames) const
{
    const hs::InterfacePtr<hs::ILinksPanelUtils> panel(hs::UtilsBoss::QueryUtils<hs::ILinksPanelUtils>());
    if (!panel)
        return;
    // The panel lists links, not frames: each link leads to its placed object, and the parent of
    // that object in the hierarchy is the frame to update. Links without a linked object or a
    // parent are passed over.
    const hs::UIDList links = panel->GetSelectedLinks();
    // The panel may still show another document's links: only this document's frames are updated.
    if (links.GetDataBase() == nullptr || links.GetDataBase() != document_.GetUIDRef().GetDataBase())
        return;
    for (hs::int32 i = 0; i < links.Length(); ++i)
    {
        const hs::InterfacePtr<hs::ILinkedObject> linked(links.GetRef(i), hs::IID_ILINKEDOBJECT);
        if (!linked)
            continue;
        const hs::InterfacePtr<hs::IHierarchy> placed(
            hs::UIDRef(links.GetDataBase(), linked->GetLinkedObjectUID()), hs::IID_IHIERARCHY);
        if (!placed || placed->GetParentUID() == hs::kInvalidUID)
            continue;
        frames.emplace_back(hs::UIDRef(links.GetDataBase(), placed->GetParentUID()));
    }
}
