// ZiPageItem: what a frame shows (placing, links, copying content, threading) and turning a frame
// into pixels (snapshots, the placed image at its own size).

#include "commonZi/ZiPageItem.h"

#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPlaceUtils.h"
#include "host/base/IDFile.h"
#include "host/base/PMRect.h"
#include "host/base/URI.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/export/SnapshotImageAccessor.h"
#include "host/export/SnapshotUtilsEx.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ITransform.h"
#include "host/layout/items/IItemLockData.h"
#include "host/layout/items/IPageItemTypeUtils.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/links/IImageAttributes.h"
#include "host/links/IImageReadFormat.h"
#include "host/links/ILink.h"
#include "host/links/ILinkManager.h"
#include "host/links/ILinkUpdateUtils.h"
#include "host/links/ILinkUtils.h"
#include "host/links/IPlacedImage.h"
#include "host/links/IResourceFileType.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IClipboardController.h"
#include "host/scrap/ICopyCmdData.h"
#include "host/scrap/IPageItemScrapData.h"
#include "host/session/ISession.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/streams/IPMStream.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextUtils.h"

#include <Magick++.h>

#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// The link manager is reached through the document's root object, so a temporary wrapper is made
// just to find that root. The result can be null, and callers test it before use.
hs::InterfacePtr<hs::ILinkManager> LinkManagerOf(const hs::UIDRef& item)
{
    return hs::InterfacePtr<hs::ILinkManager>(ZiPageItem(item).GetDocumentUIDRef(), hs::IID_ILINKMANAGER);
}

// The length counts the story's final character, so an empty story reports 1 and the code below
// takes 2 or more as "has text". A reference without a text model reports 0, which the callers
// treat like an empty story.
hs::int32 TotalStoryLength(const hs::UIDRef& story)
{
    hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    return model ? model->TotalLength() : 0;
}

// Deletes [0, length - 1) of the story with its text model's delete command; the command's result,
// kFailure when it cannot be made.
hs::ErrorCode DeleteStoryText(const hs::UIDRef& story, hs::int32 length, bool flag)
{
    // For a story of length 6 the range ends at 5: characters 0 to 4 go and the final one at index
    // 5 stays. Callers pass a length of at least 2, since at 1 the range would be empty.
    hs::InterfacePtr<hs::ITextModelCmds> commands(story, hs::IID_ITEXTMODELCMDS);
    hs::InterfacePtr<hs::ICommand> remove(commands ? commands->DeleteCmd(0, length - 1, flag ? hs::kTrue : hs::kFalse)
                                                   : nullptr);
    return remove ? hs::CmdUtils::ProcessCommand(remove) : hs::kFailure;
}

// The text frame (multi-column item) of a frame when the type utilities take the frame for a
// text frame; null otherwise.
hs::UIDRef TextContainerOf(const hs::UIDRef& frame)
{
    // Threading works on the frame's first child, not on the graphic frame itself. The child count
    // is tested before the child is read, and a null frame reference ends here too because it
    // gives no hierarchy.
    hs::InterfacePtr<hs::IHierarchy> node(frame, hs::IID_IHIERARCHY);
    if (!node || node->GetChildCount() < 1 || !ZiPageItem::TypeTest(frame, &hs::IPageItemTypeUtils::IsTextFrame))
        return {};
    return hs::UIDRef(frame.GetDataBase(), node->GetChildUID(0));
}

// The box is mapped to spread coordinates before its centre is taken, so that the centres of an
// image and of its frame can be subtracted from each other. An item without geometry or transform
// gives a default point.
hs::PMPoint CenterInSpread(const hs::UIDRef& item)
{
    hs::InterfacePtr<hs::IGeometry> geometry(item, hs::IID_IGEOMETRY);
    hs::InterfacePtr<hs::ITransform> transform(item, hs::IID_ITRANSFORM);
    if (!geometry || !transform)
        return {};
    return geometry->GetBBox(transform->GetInnerToSpreadMatrix()).GetCenter();
}

// The single link of the item's content and the link manager; nothing when the item has no
// content or the content has not exactly one link.
struct SingleLink {
    // The manager is kept beside the link so that callers can ask about the link's resource
    // without looking the manager up again.
    hs::InterfacePtr<hs::ILinkManager> manager;
    hs::InterfacePtr<hs::ILink> link;
};

// An empty result is not an error in itself; each caller decides what it means. IsLinkUpToDate
// takes it as up to date, HasLinkedFileType as false.
std::optional<SingleLink> SingleLinkOf(const hs::UIDRef& item)
{
    hs::InterfacePtr<hs::IHierarchy> node(item, hs::IID_IHIERARCHY);
    hs::InterfacePtr<hs::ILinkManager> manager = LinkManagerOf(item);
    if (!node || node->GetChildCount() < 1 || !manager)
        return std::nullopt;
    hs::UIDList links(item.GetDataBase());
    // Links are asked for on child 0, the placed content, and not on the frame that holds it.
    manager->GetLinksOfObject(node->GetChildUID(0), links);
    if (links.Length() != 1)
        return std::nullopt;
    hs::InterfacePtr<hs::ILink> link(links.GetRef(0), hs::IID_ILINK);
    if (!link)
        return std::nullopt;
    return SingleLink{std::move(manager), std::move(link)};
}

// Runs the destructor's action on every way out of a scope.
template <class Action>
class OnExit
{
public:
    explicit OnExit(Action action) : action_(std::move(action)) {}
    // The action must not throw: an exception leaving a destructor ends the process. It runs after
    // the return value of the enclosing function has been computed, so it cannot change a returned
    // bool.
    ~OnExit() { action_(); }
    // A copy would run the action a second time.
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    Action action_;
};

// Turns a resolution stored as 16.16 fixed point into a double: 4718592 / 65536 = 72.
constexpr double kFixed16 = 1.0 / 65536.0;

}  // namespace

// The edit lock is tested first, so a locked frame is left alone rather than unlocked for the
// call, unlike in CopyContentFrom.
bool ZiPageItem::PlaceFile(const std::wstring& path, bool keepParagraphStyle, bool updateLink)
{
    if (!IsValid() || IsEditLocked())
        return false;
    // The style has to be read before the file is placed, because afterwards the story holds the
    // placed text. For a frame that is not a text frame no style is found and the step after
    // placing is skipped.
    const hs::UID style = keepParagraphStyle ? GetFirstParagraphStyle() : hs::kInvalidUID;
    const hs::UID placed = PlaceFileIntoFrame(ref_.GetDataBase(), hs::IDFile(path), ref_.GetUID(), hs::kInvalidUID, {});
    if (placed == hs::kInvalidUID)
        return false;
    if (style != hs::kInvalidUID)
        ApplyParagraphStyle(style);
    // The result of the update is dropped: once the host has placed something this method returns
    // true, whether or not the link could be brought up to date.
    if (updateLink)
        UpdateLink();
    return true;
}

// False also covers an item without a link and a link the host will not update, so it does not by
// itself mean that an update failed.
bool ZiPageItem::UpdateLink()
{
    hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    hs::InterfacePtr<hs::ILinkUpdateUtils> updates(hs::UtilsBoss::QueryUtils<hs::ILinkUpdateUtils>());
    if (!links || !updates || !IsValid())
        return false;
    const hs::UIDRef link(ref_.GetDataBase(), links->GetLink(ref_));
    if (link.GetUID() == hs::kInvalidUID || !updates->CanUpdateLink(link))
        return false;
    return updates->UpdateLinks(hs::UIDList(link), hs::kTrue, 0) == hs::kSuccess;
}

bool ZiPageItem::RelinkContent(const std::wstring& path, bool isFullPath)
{
    // Cleared first, so that a text left by an earlier call cannot be taken for the reason of this
    // one.
    lastError_.clear();
    // Later commands of the same dispatch must not see an error this relink left.
    const OnExit resetError([] { hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess); });
    // The guard above is declared outside the try block, so the host error is reset after a normal
    // return and also after the handler has run.
    try {
        return RelinkContentChecked(path, isFullPath);
    } catch (const std::exception& error) {
        // The callers (the image store, relinking every frame when a document opens) read the
        // text; an exception would end the host.
        SetLastError(Utf8ToUtf16(error.what()));
        return false;
    }
}

// Checks that the content has exactly one link with a known resource, works out the new file,
// relinks when its URI differs, then refreshes the resource and updates its links. The file system
// calls can throw, so it must be called through RelinkContent, which turns exceptions into an
// error text.
bool ZiPageItem::RelinkContentChecked(const std::wstring& path, bool isFullPath)
{
    // Stores the reason and gives false, so a failed check is one return statement. The plain
    // "return false" lines further down leave the text empty on purpose of the contract in the
    // header: the host gave no reason.
    const auto fail = [this](const wchar_t* text) {
        SetLastError(text);
        return false;
    };
    hs::InterfacePtr<hs::IHierarchy> hierarchy(ref_, hs::IID_IHIERARCHY);
    if (!hierarchy)
        return fail(L"ZelDev: ZiPageItem::RelinkContent Invalid page item ref");
    if (hierarchy->GetChildCount() <= 0)
        return fail(L"ZelDev: ZiPageItem::RelinkContent Invalid page item child count");
    hs::IDataBase* db = ref_.GetDataBase();
    const hs::UID content = hierarchy->GetChildUID(0);
    if (content == hs::kInvalidUID || !db->IsValidUID(content))
        return fail(L"ZelDev: ZiPageItem::RelinkContent Invalid page item hierarchy");
    hs::InterfacePtr<hs::ILinkManager> manager = LinkManagerOf(ref_);
    hs::UIDList links(db);
    if (manager)
        manager->GetLinksOfObject(content, links);
    // Without a manager the list is still empty and is refused here. Past this point there is
    // exactly one link, and the manager is known not to be null, which the calls below rely on.
    if (links.Length() != 1)
        return fail(L"ZelDev: ZiPageItem::RelinkContent Invalid page item link list");
    hs::InterfacePtr<hs::ILink> link(links.GetRef(0), hs::IID_ILINK);
    if (!link)
        return fail(L"ZelDev: ZiPageItem::RelinkContent Invalid page item link ref");
    // The current resource must exist because its URI supplies the file name for the folder form
    // and the comparison that decides whether a relink is needed.
    if (!manager->ResourceExists(link->GetResource()))
        return fail(L"ZelDev: ZiPageItem::RelinkContent Invalid page item link resource");
    const hs::URI currentURI(manager->GetResourceURI(link->GetResource()).GetURI());
    const std::wstring currentPath = currentURI.GetComponent(hs::URI::kPath).GetWString();

    std::filesystem::path newPath(path);
    // A full path is used as given, without a test here that the file exists. The folder form
    // builds the path itself and does test it.
    if (!isFullPath) {
        // Links made on other systems use either separator. The name comes from the document: it
        // must name one file in the folder, nothing above or below it.
        const std::size_t cut = currentPath.find_last_of(L"\\/");
        // For "/art/logo.tif" the last separator is at index 4 and the name is "logo.tif"; with
        // the folder "D:\new" the new file is then logo.tif in that folder. A path without a
        // separator is taken whole.
        const std::wstring name = cut == std::wstring::npos ? currentPath : currentPath.substr(cut + 1);
        if (!IsPlainFileName(name))
            return fail(L"File not found");
        newPath /= name;
        // Throws the file system's error for anything but absence (caught by RelinkContent).
        if (!std::filesystem::is_regular_file(newPath))
            return fail(L"File not found");
    }
    hs::InterfacePtr<hs::ILinkUtils> linkUtils(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    hs::URI newURI;
    if (!linkUtils || !linkUtils->IDFileToURI(hs::IDFile(newPath), newURI))
        return fail(L"ZelDev: ZiPageItem::RelinkContent Invalid file to resource id");

    hs::InterfacePtr<hs::ILinkUpdateUtils> updates(hs::UtilsBoss::QueryUtils<hs::ILinkUpdateUtils>());
    if (!updates)
        return false;
    // Starts as the current link, so when the new URI equals the current one the relink is skipped
    // but the refresh and update below still run on it.
    hs::UID resultLink = links.At(0);
    if (!(newURI == currentURI)) {
        // A refusal by the host leaves the error text empty, whereas a relink that was tried and
        // failed sets one.
        if (!updates->CanRelinkLink(links.GetRef(0)))
            return false;
        // The host writes the link to go on with into resultLink, which may differ from the one
        // passed in. The old link is therefore not used after this call.
        if (updates->RelinkLink(links.GetRef(0), newURI, &resultLink) != hs::kSuccess)
            return fail(L"ZelDev: ZiPageItem::RelinkContent Invalid page item relink");
    }
    if (resultLink == hs::kInvalidUID)
        return false;
    hs::InterfacePtr<hs::ILink> relinked(hs::UIDRef(db, resultLink), hs::IID_ILINK);
    if (!relinked)
        return fail(L"ZelDev: ZiPageItem::RelinkContent Invalid page item new relink");
    // The resource is read from the link after relinking, since the one looked up at the start
    // belongs to the old file.
    const hs::UID resource = relinked->GetResource();
    manager->RefreshResourceState(resource, hs::kTrue);
    hs::UIDList resourceLinks(db);
    manager->GetLinksOfResource(resource, resourceLinks, hs::kTrue);
    // The update covers every link the manager lists for the resource, so other frames showing the
    // same file can be updated too. Its result is not looked at: true from this method means the
    // link was repointed, not that each update succeeded.
    if (!resourceLinks.IsEmpty())
        updates->UpdateLinks(resourceLinks, hs::kTrue, 0);
    return true;
}

// Content without a single link, or whose resource does not exist in the document, has nothing
// that could be out of date and counts as up to date.
bool ZiPageItem::IsLinkUpToDate() const
{
    const std::optional<SingleLink> single = SingleLinkOf(ref_);
    if (!single)
        return true;
    const hs::UID resource = single->link->GetResource();
    if (!single->manager->ResourceExists(resource))
        return true;
    // Both must be in order: the state of the resource and the status of this link to it. Either
    // one alone is enough to make the answer false.
    return single->manager->GetResourceState(resource) == hs::kResourceStateOK &&
           single->link->GetStatus() == hs::kLinkStatusNormal;
}

bool ZiPageItem::AreLinksUpToDate() const
{
    if (IsGraphicFrame())
        return IsLinkUpToDate();
    if (!IsGroup())
        return true;
    std::vector<ZiPageItem> members;
    // With expand set, nested groups are already replaced by their members, so one flat loop
    // reaches frames at any depth without recursion.
    GetChildren(members, true);
    // Members that are not graphic frames, such as text frames, are passed over; the search stops
    // at the first frame whose link is not up to date.
    for (const ZiPageItem& member : members)
        if (member.IsGraphicFrame() && !member.IsLinkUpToDate())
            return false;
    return true;
}

bool ZiPageItem::IsImageEmbedded() const
{
    hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    return links && IsValid() && links->IsEmbedded(ref_);
}

bool ZiPageItem::ExportEmbeddedContent(const std::wstring& path) const
{
    hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    // IsImageEmbedded also refuses an invalid item, so no separate validity test is needed.
    if (!links || !IsImageEmbedded())
        return false;
    return links->WriteEmbeddedContent(ref_, hs::IDFile(path)) == hs::kSuccess;
}

bool ZiPageItem::HasLinkedFileType() const
{
    const std::optional<SingleLink> single = SingleLinkOf(ref_);
    // The resource must be known to exist before its UID is used to ask for the file type
    // interface below.
    if (!single || !single->manager->ResourceExists(single->link->GetResource()))
        return false;
    hs::InterfacePtr<hs::IResourceFileType> type(hs::UIDRef(ref_.GetDataBase(), single->link->GetResource()),
                                                 hs::IID_IRESOURCEFILETYPE);
    return type && type->GetFileTypeID() == hs::kEPSFileTypeID;
}

bool ZiPageItem::CopyContentFrom(const ZiPageItem& other, bool flag)
{
    // The lock state is remembered before it is lifted, so a frame that was unlocked stays
    // unlocked afterwards.
    const bool locked = IsEditLocked();
    if (locked)
        SetEditLocked(false);
    // Sets the lock again on every way out, including an exception. The lambda refers to locked,
    // which is declared earlier and so outlives the guard.
    const OnExit relock([&] {
        if (locked)
            SetEditLocked(true);
    });
    // Stays true when the two frames are of kinds that do not match: nothing is copied and that is
    // not reported as a failure.
    bool result = true;
    if (IsTextCarrierKind() && other.IsTextCarrierKind())
        result = CopyFrameTextFrom(other, flag);
    // These tests do not exclude the text carrier case above. When one of the branches also
    // applies, its result replaces the earlier one.
    if (IsTextFrame() && other.IsTextFrame()) {
        result = CopyTextFrom(other, flag);
    } else if (IsGraphicFrame() && other.IsGraphicFrame()) {
        // The caller cannot tell a failed image copy from a frame left as it was.
        CopyGraphicContentFrom(other);
        result = true;
    }
    return result;
}

bool ZiPageItem::CopyTextFrom(const ZiPageItem& other, bool flag)
{
    // The frame is emptied before the source is measured. When the other story has no text the
    // method gives false, but this frame's text is already gone, so false does not mean unchanged.
    ClearText(flag);
    const hs::UIDRef story = GetFrameStoryRef(ref_);
    const hs::UIDRef otherStory = GetFrameStoryRef(other.ref_);
    const hs::int32 otherLength = TotalStoryLength(otherStory);
    if (story.IsNull() || otherLength < 2)
        return false;
    // The source's final character is left out: a length of 6 copies 5 characters. The target
    // keeps its own final character, which ClearText does not delete.
    return ReplaceTextRange(otherStory, 0, otherLength - 1, story, 0, 0) == hs::kSuccess;
}

bool ZiPageItem::CopyFrameTextFrom(const ZiPageItem& other, bool flag)
{
    // The text a text carrier shows, through its own story reference.
    const hs::UIDRef story = GetFrameStoryRef(ref_);
    const hs::UIDRef otherStory = GetFrameStoryRef(other.ref_);
    if (story.IsNull() || otherStory.IsNull())
        return false;
    // Stays without a value until a command has run, which tells "nothing to do" from success. Two
    // empty stories give false; clearing this story when the other is empty gives true.
    std::optional<hs::ErrorCode> last;
    const hs::int32 length = TotalStoryLength(story);
    if (length >= 2) {
        last = DeleteStoryText(story, length, flag);
        // Stops before the insertion, so new text is not put in front of old text that could not
        // be deleted.
        if (*last != hs::kSuccess)
            return false;
    }
    const hs::int32 otherLength = TotalStoryLength(otherStory);
    if (otherLength > 1)
        last = static_cast<hs::ErrorCode>(ReplaceTextRange(otherStory, 0, otherLength - 1, story, 0, 0));
    return last && *last == hs::kSuccess;
}

// The image travels by way of the host's page-item scrap: copy to the scrap, paste from there into
// this frame, give the pasted item the source's matrix, then correct its position with
// AlignImageTo. The caller must have made sure that both items are graphic frames.
bool ZiPageItem::CopyGraphicContentFrom(const ZiPageItem& other)
{
    hs::IDataBase* db = ref_.GetDataBase();
    const hs::UIDRef image = other.GetFirstChildRef();
    hs::InterfacePtr<hs::IClipboardController> clipboard(hs::GetExecutionContextSession(), hs::IID_ICLIPBOARDCONTROLLER);
    // A source frame without content stops here, and so does a clipboard whose state is not 0.
    // Nothing has been changed at this point.
    if (image.IsNull() || db == nullptr || !clipboard || clipboard->GetClipboardState() != 0)
        return false;
    hs::InterfacePtr<hs::IPageItemScrapData> scrap(
        static_cast<hs::IPageItemScrapData*>(clipboard->QueryHandler(hs::kPageItemFlavor)));
    hs::InterfacePtr<hs::ICommand> copy(hs::CmdUtils::CreateCommand(hs::kCopyToScrapCmdBoss));
    hs::InterfacePtr<hs::ICopyCmdData> copyData(copy, hs::IID_ICOPYCMDDATA);
    if (!scrap || !copyData)
        return false;
    copyData->Set(copy.get(), hs::UIDList(image), scrap->GetRootNode(), scrap.get(), 1);
    // Remembered for the pasted item as well. If the source has no transform it stays a default
    // matrix, and the copy command is not given one.
    hs::PMMatrix innerToParent;
    if (hs::InterfacePtr<hs::ITransform> transform(image, hs::IID_ITRANSFORM); transform) {
        innerToParent = transform->GetInnerToParentMatrix();
        copyData->SetInnerToParent(innerToParent);
    }
    if (hs::CmdUtils::ProcessCommand(copy) != hs::kSuccess)
        return false;

    hs::InterfacePtr<hs::ICommand> paste(hs::CmdUtils::CreateCommand(hs::kPasteIntoFrameCmdBoss));
    hs::InterfacePtr<hs::ICopyCmdData> pasteData(paste, hs::IID_ICOPYCMDDATA);
    if (!pasteData)
        return false;
    // The paste takes its items from the same scrap the copy filled, so it must follow a
    // successful copy.
    pasteData->Set(paste.get(), scrap->GetItemList(), ref_, scrap.get(), 1);
    if (hs::CmdUtils::ProcessCommand(paste) != hs::kSuccess)
        return false;
    const hs::UIDList* pasted = paste->GetItemList();
    // The matrix below belongs to one item, so anything but exactly one pasted item ends the work.
    if (pasted == nullptr || pasted->Length() != 1)
        return false;
    hs::InterfacePtr<hs::ITransform> pastedTransform(hs::UIDRef(db, pasted->At(0)), hs::IID_ITRANSFORM);
    if (pastedTransform) {
        // The matrix is set directly on the interface and not through a command, so the change is
        // put in a transaction of its own.
        db->BeginTransaction();
        pastedTransform->SetInnerToParentMatrix(innerToParent);
        db->EndTransaction();
    }
    AlignImageTo(other);
    return true;
}

// Moves this frame's image until it lies as far from its frame's centre as the other image does
// from its own. Without either image or the transform utilities nothing moves.
void ZiPageItem::AlignImageTo(const ZiPageItem& other)
{
    const hs::UIDRef image = GetFirstChildRef();
    const hs::UIDRef otherImage = other.GetFirstChildRef();
    hs::InterfacePtr<hs::ITransformUtils> transforms(hs::UtilsBoss::QueryUtils<hs::ITransformUtils>());
    if (image.IsNull() || otherImage.IsNull() || !transforms)
        return;
    const hs::PMPoint otherImageCenter = CenterInSpread(otherImage);
    const hs::PMPoint otherFrameCenter = CenterInSpread(other.ref_);
    const hs::PMPoint imageCenter = CenterInSpread(image);
    const hs::PMPoint frameCenter = CenterInSpread(ref_);
    // With the source image at 110 in a frame at 100, and this image at 305 in a frame at 300, dx
    // is (110 - 305) - (100 - 300) = 5. The image moves to 310, an offset of 10 as in the source.
    // Only offsets within each spread count, so the frames may lie in different places.
    const double dx = (otherImageCenter.X() - imageCenter.X()) - (otherFrameCenter.X() - frameCenter.X());
    const double dy = (otherImageCenter.Y() - imageCenter.Y()) - (otherFrameCenter.Y() - frameCenter.Y());
    // A difference below 1e-8 is rounding noise, and no move is made for it.
    if (std::fabs(dx) >= 1e-8 || std::fabs(dy) >= 1e-8)
        transforms->MoveItems(hs::UIDList(image), hs::PMPoint{dx, dy}, 3, 2);
}

bool ZiPageItem::ClearText(bool flag)
{
    if (!IsTextFrame())
        return false;
    const hs::UIDRef story = GetFrameStoryRef(ref_);
    const hs::int32 length = TotalStoryLength(story);
    // A length of 1 is just the final character and 0 means no text model. Either way there is
    // nothing to delete, which counts as success.
    if (length <= 1)
        return true;
    return DeleteStoryText(story, length, flag) == hs::kSuccess;
}

bool ZiPageItem::LinkTextFrame(const ZiPageItem& other)
{
    const hs::UIDRef container = TextContainerOf(ref_);
    const hs::UIDRef otherContainer = TextContainerOf(other.ref_);
    // The thread command below names both items by UID within one database, so frames of two
    // documents cannot be threaded.
    if (container.IsNull() || otherContainer.IsNull() || container.GetDataBase() != otherContainer.GetDataBase())
        return false;
    const hs::UIDRef story = GetFrameStoryRef(ref_);
    const hs::UIDRef otherStory = GetFrameStoryRef(other.ref_);
    if (story.IsNull() || otherStory.IsNull())
        return false;
    hs::InterfacePtr<hs::ICommand> thread;
    // When the other story holds text, the command comes from the text utilities, which take both
    // containers. An empty story needs just the plain thread command built below.
    if (TotalStoryLength(otherStory) >= 2) {
        hs::InterfacePtr<hs::ITextUtils> textUtils(hs::UtilsBoss::QueryUtils<hs::ITextUtils>());
        if (textUtils)
            thread.reset(textUtils->MakeThreadWithTextCmd(container, otherContainer));
    } else {
        thread.reset(hs::CmdUtils::CreateCommand(hs::kThreadTextFrameCmdBoss));
        if (thread) {
            // The order matters: this frame's container goes first and the one to follow it
            // second.
            hs::UIDList items(container);
            items.Append(otherContainer.GetUID());
            thread->SetItemList(items);
        }
    }
    // Null when the utilities were not available or the command could not be made; that gives
    // false like a failed command.
    return thread && hs::CmdUtils::ProcessCommand(thread) == hs::kSuccess;
}

bool ZiPageItem::UnlinkTextFrame()
{
    if (!IsTextFrame())
        return false;
    const hs::UIDRef container = TextContainerOf(ref_);
    hs::InterfacePtr<hs::ITextFrameColumn> column(container, hs::IID_ITEXTFRAMECOLUMN);
    // Any nonzero answer of the host's check blocks the change. The column is also null when the
    // frame has no container.
    if (!column || column->GetHostCheck())
        return false;
    hs::InterfacePtr<hs::ICommand> unthread(hs::CmdUtils::CreateCommand(hs::kUnthreadTextFrameCmdBoss));
    if (!unthread)
        return false;
    unthread->SetItemList(hs::UIDList(container));
    return hs::CmdUtils::ProcessCommand(unthread) == hs::kSuccess;
}

bool ZiPageItem::WriteSnapshotFile(const std::wstring& path, double xScale, double yScale, double resolution1,
                                   double resolution2, bool useBounds) const
{
    // The lambda refers to this call's parameters, so it must run before the call returns and must
    // not be kept.
    return WritePngFile(path, [&](hs::IPMStream& stream) {
        return WriteSnapshotPNG(&stream, xScale, yScale, resolution1, resolution2, useBounds);
    });
}

bool ZiPageItem::WriteSnapshotPNG(hs::IPMStream* stream, double xScale, double yScale, double resolution1,
                                  double resolution2, bool useBounds) const
{
    if (stream == nullptr || !IsValid())
        return false;
    std::unique_ptr<hs::SnapshotUtilsEx> snapshot;
    // With useBounds the area is the item's path bounding box together with its matrix to the
    // spread, so geometry and transform are required. Otherwise the snapshot is set up from the
    // item reference alone.
    if (useBounds) {
        hs::InterfacePtr<hs::IGeometry> geometry(ref_, hs::IID_IGEOMETRY);
        hs::InterfacePtr<hs::ITransform> transform(ref_, hs::IID_ITRANSFORM);
        if (!geometry || !transform)
            return false;
        snapshot = std::make_unique<hs::SnapshotUtilsEx>(geometry->GetPathBoundingBox(), transform->GetInnerToSpreadMatrix(),
                                                         ref_, xScale, yScale, resolution1, resolution2, 0.0, 1, hs::kTrue,
                                                         hs::kTrue);
    } else {
        snapshot = std::make_unique<hs::SnapshotUtilsEx>(ref_, xScale, yScale, resolution1, resolution2, 0.0, 1, hs::kTrue,
                                                         hs::kFalse);
    }
    if (snapshot->Draw(0x1200, 1, 7.0, 1, 3, nullptr, nullptr, 1) != hs::kSuccess)
        return false;
    const hs::ErrorCode exported = snapshot->ExportImageToPNG(stream, 5);
    // The stream is flushed even when the export failed, and the result is returned afterwards.
    // The stream is not closed here; that stays with the caller.
    stream->Flush();
    return exported == hs::kSuccess;
}

std::string ZiPageItem::GetSnapshotBytes() const
{
    if (!IsValid())
        return {};
    hs::SnapshotUtilsEx snapshot(ref_, 1.0, 1.0, 72.0, 72.0, 0.0, 1, hs::kFalse, hs::kFalse);
    if (snapshot.Draw(0x1000, 0, 7.0, 0, 3, nullptr, nullptr, 1) != hs::kSuccess)
        return {};
    const std::unique_ptr<hs::SnapshotImageAccessor> pixels(snapshot.CreateAGMImageAccessor());
    // These checks protect the string built below: it reads from the base address, and a negative
    // row size would turn into a huge length when cast.
    if (!pixels || pixels->GetBaseAddr() == nullptr || pixels->GetRowBytes() <= 0)
        return {};
    const hs::PMRect bounds = pixels->GetBounds();
    // The absolute value makes the height independent of which edge has the larger coordinate.
    // Bounds from 0 to 50 with 400 bytes per row give 50 rows and 20000 bytes.
    const auto rows = static_cast<std::size_t>(std::fabs(bounds.Bottom() - bounds.Top()));
    // The bytes are copied because the accessor and the snapshot end with this call. Row size and
    // height are not part of the result, so a caller who needs them must know them.
    return std::string(reinterpret_cast<const char*>(pixels->GetBaseAddr()),
                       static_cast<std::size_t>(pixels->GetRowBytes()) * rows);
}

// Reads size, resolution and channels from the placed image's attributes, has the host's reader
// deliver the pixels as 8-bit rows, and hands the whole buffer to Magick++ to write.
bool ZiPageItem::ExportImage(const std::wstring& path, int* width, int* height, double* xResolution,
                             double* yResolution) const
{
    const hs::UIDRef image = GetFirstChildRef();
    hs::InterfacePtr<hs::IPlacedImage> placed(image, hs::IID_IPLACEDIMAGE);
    if (!placed || placed->GetImageDataUID() == hs::kInvalidUID)
        return false;
    hs::InterfacePtr<hs::IImageAttributes> attributes(hs::UIDRef(image.GetDataBase(), placed->GetImageDataUID()),
                                                      hs::IID_IIMAGEATTRIBUTES);
    if (!attributes)
        return false;
    const auto tag = [&](hs::int32 which) {
        // Starts at 0, so a tag that GetTag does not fill reads as 0. For the width or height this
        // is refused further down.
        hs::uint32 value = 0;
        attributes->GetTag(which, &value);
        return value;
    };
    const hs::uint32 columns = tag(hs::kImageTagWidth);
    const hs::uint32 rows = tag(hs::kImageTagHeight);
    const hs::uint32 xFixed = tag(hs::kImageTagXResolution);
    const hs::uint32 yFixed = tag(hs::kImageTagYResolution);
    hs::uint32 components = 0;
    if (tag(hs::kImageTagForceOneComponent) != 0) {
        components = 1;
    } else {
        switch (tag(hs::kImageTagColorSpace)) {
        case hs::kImageColorSpaceGray: components = 1; break;
        case hs::kImageColorSpaceRGB: components = 3; break;
        case hs::kImageColorSpaceCMYK: components = 4; break;
        case hs::kImageColorSpaceLab: components = 3; break;
        default: components = 0; break;
        }
    }
    // Channels beyond those of the colour space count as alpha: CMYK with 5 channels has it, RGB
    // with 3 does not. The component count serves just this test; the rows asked for have 3 or 4
    // bytes per pixel whatever the stored colour space.
    const bool alpha = tag(hs::kImageTagChannels) > components;
    const hs::uint32 bytesPerPixel = alpha ? 4 : 3;

    // A separate object that describes the pixels wanted from the reader, so the attributes stored
    // with the placed image are not changed.
    hs::InterfacePtr<hs::IImageAttributes> wanted(hs::CreateObject2<hs::IImageAttributes>(hs::kImageDataBoss));
    hs::InterfacePtr<hs::IImageReadFormat> reader(hs::CreateObject2<hs::IImageReadFormat>(hs::kImageReaderBoss));
    if (!wanted || !reader || columns == 0 || rows == 0)
        return false;
    wanted->SetTag(hs::kImageTagWidth, columns);
    wanted->SetTag(hs::kImageTagHeight, rows);
    wanted->SetTag(hs::kImageTagBitsPerChannel, 8);
    wanted->SetTag(hs::kImageTagColorSpace, 2);
    wanted->SetTag(hs::kImageTagChannels, bytesPerPixel);
    wanted->SetTag(hs::kImageTagAlpha, 1);
    wanted->SetTag(hs::kImageTagXResolution, xFixed);
    wanted->SetTag(hs::kImageTagYResolution, yFixed);
    wanted->SetTag(hs::kImageTagOrientation, 1);
    wanted->SetTag(hs::kImageTagLayout, 0);
    if (!reader->Open(image, wanted.get(), 0, 128))
        return false;
    // The file may have changed since it was placed: the rows must be the size the buffer is.
    if (reader->GetWidth() != static_cast<hs::int32>(columns) || reader->GetHeight() != static_cast<hs::int32>(rows) ||
        reader->GetBytesPerPixel() != static_cast<hs::int32>(bytesPerPixel)) {
        // Once Open has succeeded, the reader is closed on each path before the method goes on or
        // returns.
        reader->Close();
        return false;
    }
    // Widened before multiplying: 40000 columns by 30000 rows at 4 bytes are 4.8 billion bytes,
    // more than 32 bits can hold.
    const std::size_t rowBytes = static_cast<std::size_t>(columns) * bytesPerPixel;
    std::vector<unsigned char> pixels(rowBytes * rows);
    const hs::int32 read = reader->ReadRows(0, static_cast<hs::int32>(rows), pixels.data());
    reader->Close();
    // A partial read is refused, because the rows not delivered would still be the zeros the
    // buffer was filled with.
    if (read != static_cast<hs::int32>(rows))
        return false;

    const std::string file = Utf16ToUtf8Lossy(path);
    try {
        Magick::Image out(columns, rows, alpha ? "rgba" : "rgb", Magick::CharPixel, pixels.data());
        out.resolutionUnits(Magick::PixelsPerInchResolution);
        // The density is written in whole numbers, cut off and not rounded: 4751360 stands for
        // 72.5 and is written as 72. The output parameters below keep the fraction.
        out.density(Magick::Geometry(static_cast<unsigned int>(xFixed * kFixed16), static_cast<unsigned int>(yFixed * kFixed16)));
        out.write(file);
    } catch (const std::exception& error) {
        LogErrorCString("writing an exported image failed: {}", error.what());
        std::error_code ignored;
        // Takes away a file that was only partly written. The overload with an error code does not
        // throw, so a failed removal is ignored and the method still returns false.
        std::filesystem::remove(std::filesystem::path(path), ignored);
        return false;
    }
    // The outputs are set after the last step that can fail, which is what keeps them untouched on
    // failure.
    if (width != nullptr)
        *width = static_cast<int>(columns);
    if (height != nullptr)
        *height = static_cast<int>(rows);
    if (xResolution != nullptr)
        *xResolution = xFixed * kFixed16;
    if (yResolution != nullptr)
        *yResolution = yFixed * kFixed16;
    return true;
}
