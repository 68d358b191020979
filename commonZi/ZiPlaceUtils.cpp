/*
 * Drives the host's commands for placing linked files and for copying and replacing story text,
 * writes PNG files of tables, and answers questions about an item's text and links. Placing runs
 * in two steps that meet in the document's place gun: an import command comes first, then the
 * gun's loaded item goes into a frame or under a parent, and a gun that is still loaded is
 * cleared. Text replacement works through session-wide find/change settings, which have to be in
 * place before the change-all command runs. PNG export is split in two: one function owns the file
 * from opening to removal, the other only draws into the stream it is handed. The link queries
 * look at an item's first child, not at the item itself.
 */
#include "commonZi/ZiPlaceUtils.h"

#include "common/VyTextUtils.h"
#include "commonZi/ZiItemTraversal.h"
#include "host/base/IDFile.h"
#include "host/base/PMString.h"
#include "host/base/URI.h"
#include "host/base/Utf16.h"
#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandSequence.h"
#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/IStringData.h"
#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/export/SnapshotUtilsEx.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/ITransform.h"
#include "host/links/IFileTypeInfo.h"
#include "host/services/IK2ServiceRegistry.h"
#include "host/streams/IPMStream.h"
#include "host/streams/StreamUtil.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/items/IPageItemTypeUtils.h"
#include "host/links/IImportResourceCmdData.h"
#include "host/links/ILink.h"
#include "host/links/ILinkManager.h"
#include "host/links/ILinkObject.h"
#include "host/links/ILinkUtils.h"
#include "host/links/IPlaceBehavior.h"
#include "host/links/IPlaceGun.h"
#include "host/links/IPlaceInFrameCmdData.h"
#include "host/links/IURIUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/session/ISession.h"
#include "host/text/IRangeData.h"
#include "host/text/ITextModel.h"
#include "host/text/findchange/IChangeAllCmdData.h"
#include "host/text/findchange/IFindChangeOptions.h"
#include "host/text/findchange/IFindChangeUtils.h"
#include "host/text/findchange/ISearchTarget.h"
#include "host/text/findchange/ITextWalker.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <functional>
#include <utility>

namespace {

// An item without a hierarchy and an item without children both give a null reference, so callers
// need a single IsNull test before they use the content.
hs::UIDRef FirstChildOf(const hs::UIDRef& item)
{
    hs::InterfacePtr<hs::IHierarchy> node(item, hs::IID_IHIERARCHY);
    if (!node || node->GetChildCount() < 1)
        return {};
    return hs::UIDRef(item.GetDataBase(), node->GetChildUID(0));
}

// The database's root UID stands for the document here; the place gun and the link manager are
// both queried on the reference this returns. A null database gives a null reference instead of a
// crash.
hs::UIDRef DocumentOf(hs::IDataBase* database)
{
    return database ? hs::UIDRef(database, database->GetRootUID()) : hs::UIDRef();
}

// The defaults matter: returning {} from ImportOptionsOf, or placing without a frame, yields both
// options true.
struct ImportOptions {
    hs::bool16 first = hs::kTrue;
    hs::bool16 second = hs::kTrue;
};

// The options the frame's present content was placed with: its own link object's, or for a text
// frame its story's. Both true for an empty frame or content without a link object.
ImportOptions ImportOptionsOf(const hs::UIDRef& frame)
{
    const hs::UIDRef content = FirstChildOf(frame);
    if (content.IsNull())
        return {};
    hs::InterfacePtr<hs::IPageItemTypeUtils> types(hs::UtilsBoss::QueryUtils<hs::IPageItemTypeUtils>());
    // For a text frame the link object is looked up on the story, not on the frame's first child.
    // When the type utility is not available the first child is used for every kind of frame.
    const hs::UIDRef linked = types && types->IsTextFrame(frame) ? GetFrameStoryRef(frame) : content;
    hs::InterfacePtr<hs::ILinkObject> link(linked, hs::IID_ILINKOBJECT);
    if (!link)
        return {};
    return {link->GetImportOption1(), link->GetImportOption2()};
}

// The steps of placing inside the caller's command sequence; the placed UID or 0.
hs::UID PlaceInSequence(const hs::UIDRef& document, const hs::IDFile& file, hs::UID frame, hs::UID parent,
                        const std::vector<hs::PMPoint>& points)
{
    hs::IDataBase* database = document.GetDataBase();
    hs::InterfacePtr<hs::ICommand> import(hs::CmdUtils::CreateCommand(hs::kImportResourceCmdBoss));
    hs::InterfacePtr<hs::IImportResourceCmdData> importData(import, hs::IID_IIMPORTRESOURCECMDDATA);
    hs::InterfacePtr<hs::ILinkManager> links(document, hs::IID_ILINKMANAGER);
    hs::InterfacePtr<hs::IURIUtils> uris(hs::UtilsBoss::QueryUtils<hs::IURIUtils>());
    // Tested before the link manager is asked for a resource, so a missing interface ends the
    // placing before anything in the document is touched.
    if (!importData || !links || !uris)
        return hs::kInvalidUID;
    hs::URI uri;
    uris->IDFileToURI(file, uri);
    // The import command takes a resource UID of this document, not a path, so the file first
    // becomes a URI and then a resource of the link manager.
    const hs::UID resource = links->GetResourceForURI(uri, 0x101, hs::kTrue);
    if (resource == hs::kInvalidUID)
        return hs::kInvalidUID;
    links->RefreshResourceState(resource, hs::kTrue);

    // The options have to be read before the place command runs, because that command replaces the
    // content whose link object holds them. Frame 0 has no former content and keeps the defaults.
    const ImportOptions options = frame != hs::kInvalidUID ? ImportOptionsOf(hs::UIDRef(database, frame)) : ImportOptions();
    importData->Set(database, resource, 0, frame, options.first, options.second);
    if (hs::CmdUtils::ProcessCommand(import) != hs::kSuccess)
        return hs::kInvalidUID;

    hs::InterfacePtr<hs::IPlaceGun> gun(document, hs::IID_IPLACEGUN);
    // The flag is read from the import command after it was processed and is handed on to the
    // place command further down; a command without this data counts as false.
    hs::InterfacePtr<hs::IBoolData> importFlag(import, hs::IID_IBOOLDATA);
    if (!gun)
        return hs::kInvalidUID;
    // From here on a failure leaves this value at 0 and falls through instead of returning, so
    // that the clearing of the gun below is still reached.
    hs::UID placed = hs::kInvalidUID;
    // A given frame wins: parent and points are then ignored. With frame 0 both a parent and at
    // least two points are needed, otherwise neither branch runs and 0 is returned.
    if (frame != hs::kInvalidUID) {
        hs::InterfacePtr<hs::ICommand> place(hs::CmdUtils::CreateCommand(hs::kPlaceInFrameCmdBoss));
        hs::InterfacePtr<hs::IPlaceInFrameCmdData> placeData(place, hs::IID_IPLACEINFRAMECMDDATA);
        if (placeData) {
            placeData->Set(database, frame, gun->GetLoadedItem(), importFlag ? importFlag->Get() : hs::kFalse);
            // Success alone is not enough: the placed item is the first entry of the command's
            // item list, so a missing or empty list counts as a failure.
            if (hs::CmdUtils::ProcessCommand(place) == hs::kSuccess && place->GetItemList() && !place->GetItemList()->IsEmpty())
                placed = place->GetItemList()->At(0);
        }
    } else if (parent != hs::kInvalidUID && points.size() >= 2) {
        // No place command is made on this path. The loaded item's own place behavior does the
        // work, with the parent's behavior as its destination, and reports the new items through
        // the list.
        hs::InterfacePtr<hs::IPlaceBehavior> item(hs::UIDRef(database, gun->GetLoadedItem()), hs::IID_IPLACEBEHAVIOR);
        hs::InterfacePtr<hs::IPlaceBehavior> into(hs::UIDRef(database, parent), hs::IID_IPLACEBEHAVIOR);
        hs::UIDList made(database);
        if (item && into && item->ProcessPlace(into.get(), points, &made) == hs::kSuccess && !made.IsEmpty())
            placed = made.At(0);
    }
    // A loaded gun would otherwise keep the item after this call, for instance when placing
    // failed. The outcome of the clear command does not change the UID that is returned.
    if (gun->IsLoaded()) {
        hs::InterfacePtr<hs::ICommand> clear(hs::CmdUtils::CreateCommand(hs::kClearPlaceGunCmdBoss));
        hs::InterfacePtr<hs::IUIDData> clearTarget(clear, hs::IID_IUIDDATA);
        if (clearTarget) {
            clearTarget->Set(hs::GetUIDRef(gun.get()));
            hs::CmdUtils::ProcessCommand(clear);
        }
    }
    return placed;
}

// A missing story gives -1, which IsRangeBeforeEnd rejects together with a length of 0.
hs::int32 TotalLengthOf(const hs::UIDRef& story)
{
    hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    return model ? model->TotalLength() : -1;
}

// A range of a story that stops before its end character (a story that is missing has none).
bool IsRangeBeforeEnd(const hs::UIDRef& story, hs::int32 start, hs::int32 length)
{
    const hs::int32 total = TotalLengthOf(story);
    // With a total of 10 the end character is at index 9: start 4 with length 5 ends at 9 and
    // passes, length 6 ends at 10 and fails. Length 0 passes up to start 9, which allows an
    // insertion just before the end character. The sum is made in 64 bits, since start + length
    // could overflow 32 bits for large arguments. A negative length is not caught here;
    // ReplaceTextRange tests for it beforehand.
    return total > 0 && start >= 0 && total - 1 >= start && static_cast<hs::int64>(total) - 1 >= static_cast<hs::int64>(start) + length;
}

hs::PMString HostString(const std::wstring& text)
{
    return hs::PMString::FromUTF16(hs::WideToU16(text));
}

// One find/change settings command: its option data 0 and its value; the command's result.
hs::ErrorCode ProcessFindChangeSetting(hs::ClassID setting, const std::function<bool(hs::ICommand*)>& setValue)
{
    hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(setting));
    hs::InterfacePtr<hs::IIntData> option(command, hs::IID_IFINDCHANGEOPTIONDATA);
    // Both pointers are tested before the callback runs, because it receives the raw command and
    // does not check it.
    if (!command || !option)
        return hs::kFailure;
    // The option first: where the command keeps an integer value and its option in one data
    // object, the value set last is the one that counts.
    option->Set(0);
    // When the value cannot be set the command is not processed, so it never runs with whatever
    // value it was created with.
    if (!setValue(command.get()))
        return hs::kFailure;
    return hs::CmdUtils::ProcessCommand(command);
}

// Wraps a typed value as a callback of one common type, which lets a single table hold integer,
// string and boolean settings. The interface id and the value are captured by copy, so the
// callback stays valid after the temporaries it was built from are gone. It answers false when the
// command has no such data interface.
template <class Data, class Value>
std::function<bool(hs::ICommand*)> SettingValue(hs::PMIID iid, Value value)
{
    return [iid, value](hs::ICommand* command) {
        hs::InterfacePtr<Data> data(command, iid);
        if (!data)
            return false;
        data->Set(value);
        return true;
    };
}

// The session's find/change settings for a literal replacement, in the host's order; the first
// non-zero result.
hs::ErrorCode ApplyFindChangeSettings(const std::wstring& findText, const std::wstring& replaceText)
{
    // The rows are processed from top to bottom, each as a command of its own, so the order of the
    // rows is the order in which the host sees the settings.
    const std::pair<hs::ClassID, std::function<bool(hs::ICommand*)>> settings[] = {
        {hs::kFindChangeModeCmdBoss, SettingValue<hs::IIntData>(hs::IID_IINTDATA, hs::int32{0})},
        {hs::kFindTextCmdBoss, SettingValue<hs::IStringData>(hs::IID_ISTRINGDATA, HostString(findText))},
        {hs::kReplaceTextCmdBoss, SettingValue<hs::IStringData>(hs::IID_ISTRINGDATA, HostString(replaceText))},
        {hs::kFindChangeScopeCmdBoss, SettingValue<hs::IIntData>(hs::IID_IINTDATA, hs::int32{3})},
        {hs::kFindChangeOption1CmdBoss, SettingValue<hs::IBoolData>(hs::IID_IBOOLDATA, hs::kFalse)},
        {hs::kFindChangeOption2CmdBoss, SettingValue<hs::IBoolData>(hs::IID_IBOOLDATA, hs::kTrue)},
    };
    for (const auto& [setting, value] : settings) {
        const hs::ErrorCode result = ProcessFindChangeSetting(setting, value);
        // Stops at the first failure; settings from earlier rows are not taken back.
        if (result != hs::kSuccess)
            return result;
    }
    return hs::kSuccess;
}

// The type and creator of PNG files in the host's file-type registry; zero when it has none.
std::pair<hs::uint32, hs::uint32> PngFileType()
{
    hs::InterfacePtr<hs::IK2ServiceRegistry> registry(hs::GetExecutionContextSession(), hs::IID_IK2SERVICEREGISTRY);
    hs::InterfacePtr<hs::IPMUnknown> provider(
        registry ? registry->QueryServiceProviderByClassID(hs::kFileTypeRegistryService, hs::kPNGFileTypeBoss) : nullptr);
    hs::InterfacePtr<hs::IFileTypeInfo> type(provider, hs::IID_IFILETYPEINFO);
    // A missing registry, provider or type interface all end here as a null pointer and give the
    // pair 0, 0. WritePngFile passes that pair on and still tries to open the file.
    return type ? std::make_pair(type->GetFileType(), type->GetFileCreator()) : std::make_pair(hs::uint32{0}, hs::uint32{0});
}

// Accepts either form of a table reference: if it answers the table frame interface, the frame's
// model is used, otherwise the reference itself is taken as the model.
hs::InterfacePtr<hs::ITableGeometry> QueryTableGeometry(const hs::UIDRef& table)
{
    hs::InterfacePtr<hs::ITableFrame> frame(table, hs::IID_ITABLEFRAME);
    return hs::InterfacePtr<hs::ITableGeometry>(frame ? frame->GetModelRef() : table, hs::IID_ITABLEGEOMETRY);
}

// Draws the table's area of its holder's spread into the stream as PNG.
bool DrawTableSnapshot(const hs::UIDRef& table, hs::IPMStream& stream, hs::PMReal xScale, hs::PMReal yScale,
                       hs::PMReal resolution, hs::PMReal minResolution)
{
    hs::InterfacePtr<hs::ITableGeometry> geometry = QueryTableGeometry(table);
    if (!geometry)
        return false;
    const hs::UIDRef holder = geometry->GetHolderFrame();
    hs::InterfacePtr<hs::ITransform> holderTransform(holder, hs::IID_ITRANSFORM);
    hs::InterfacePtr<hs::IHierarchy> holderNode(holder, hs::IID_IHIERARCHY);
    if (!holderTransform || !holderNode)
        return false;
    // The bounds go through two transforms in this order: the table's own transform brings them
    // into the holder frame's coordinates, then the holder's matrix brings them into the spread's.
    // The second step is needed because the snapshot below is made of the spread, not of the
    // frame.
    const hs::PMRect inHolder = geometry->GetTableTransform().Transform(geometry->GetTableBounds());
    const hs::PMRect inSpread = holderTransform->GetInnerToSpreadMatrix().Transform(inHolder);
    const hs::UIDRef spread(holder.GetDataBase(), holderNode->GetSpreadUID());
    hs::SnapshotUtilsEx snapshot(inSpread, hs::PMMatrix(), spread, xScale, yScale, resolution, minResolution, 0, 1,
                                 hs::kTrue, hs::kFalse);
    // The image has to be drawn before it can be exported; when drawing fails, nothing is exported
    // to the stream.
    if (snapshot.Draw(0x1200, 1, 7.0, 1, 3, nullptr, nullptr, 1) != hs::kSuccess)
        return false;
    return snapshot.ExportImageToPNG(&stream, 5) == hs::kSuccess;
}

} // namespace

// Compares with a fixed list of exact class ids, so another class is accepted only once it is
// added here. GetLinkFileURI relies on this to turn away content that is not a placed graphic.
bool IsPlacedGraphicClass(hs::ClassID itemClass)
{
    constexpr std::array<hs::ClassID, 4> kPlacedGraphics = {hs::kImageItemBoss, hs::kPDFItemBoss, hs::kEPSItemBoss,
                                                            hs::kPlacedItemBoss};
    return std::find(kPlacedGraphics.begin(), kPlacedGraphics.end(), itemClass) != kPlacedGraphics.end();
}

hs::UID PlaceFileIntoFrame(hs::IDataBase* database, const hs::IDFile& file, hs::UID frame, hs::UID parent,
                           const std::vector<hs::PMPoint>& points)
{
    const hs::UIDRef document = DocumentOf(database);
    if (document.IsNull())
        return hs::kInvalidUID;
    // All the steps are kept in PlaceInSequence so that each of its early returns comes back here
    // and the sequence begun on this line is also ended.
    hs::ICommandSequence* sequence = hs::CmdUtils::BeginCommandSequence();
    const hs::UID placed = PlaceInSequence(document, file, frame, parent, points);
    // A failed step may leave the global error code set. It is cleared before the sequence ends,
    // so the sequence does not close with an error pending, and again afterwards for an error
    // raised by the ending itself. Callers therefore learn of a failure only from the returned
    // UID.
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    hs::CmdUtils::EndCommandSequence(sequence);
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    return placed;
}

int ReplaceTextRange(const hs::UIDRef& sourceStory, hs::int32 sourceStart, hs::int32 sourceLength,
                     const hs::UIDRef& destStory, hs::int32 destStart, hs::int32 destLength)
{
    // The source must hold at least one character, while a destination length of 0 is allowed and
    // makes the copy a plain insertion. IsRangeBeforeEnd also rejects a missing story.
    if (sourceLength <= 0 || destLength < 0 || !IsRangeBeforeEnd(sourceStory, sourceStart, sourceLength) ||
        !IsRangeBeforeEnd(destStory, destStart, destLength))
        return 1;
    hs::InterfacePtr<hs::ICommand> copy(hs::CmdUtils::CreateCommand(hs::kCopyTextCmdBoss));
    hs::InterfacePtr<hs::IUIDData> source(copy, hs::IID_IUIDDATA);
    hs::InterfacePtr<hs::IRangeData> sourceRange(copy, hs::IID_ISOURCERANGEDATA);
    hs::InterfacePtr<hs::IRangeData> destRange(copy, hs::IID_IDESTRANGEDATA);
    if (!source || !sourceRange || !destRange)
        return hs::kFailure;
    source->Set(sourceStory);
    // The range data takes a start and an end, not a length: start 3 with length 4 becomes 3 and
    // 7.
    sourceRange->Set(sourceStart, sourceStart + sourceLength);
    destRange->Set(destStart, destStart + destLength);
    // The two stories travel by different routes: the source in the command's UID data, the
    // destination as the command's item list.
    copy->SetItemList(hs::UIDList(destStory));
    return hs::CmdUtils::ProcessCommand(copy);
}

int ReplaceAllText(const std::wstring& findText, const std::wstring& replaceText, const hs::UIDRef& story)
{
    // These settings come first because the change-all command below is given only a search
    // target; the texts to find and to insert reach it through the session.
    const hs::ErrorCode settings = ApplyFindChangeSettings(findText, replaceText);
    if (settings != hs::kSuccess)
        return settings;

    hs::ISession* session = hs::GetExecutionContextSession();
    hs::InterfacePtr<hs::IPMUnknown> workspace(session ? session->QueryWorkspace() : nullptr);
    hs::InterfacePtr<hs::IFindChangeOptions> preferences(workspace.get(), hs::IID_IFINDCHANGEOPTIONS);
    hs::InterfacePtr<hs::ISearchTarget> target(workspace.get(), hs::IID_ISEARCHTARGET);
    hs::InterfacePtr<hs::ICommand> changeAll(hs::CmdUtils::CreateCommand(hs::kChangeAllCmdBoss));
    hs::InterfacePtr<hs::IChangeAllCmdData> data(changeAll, hs::IID_ICHANGEALLCMDDATA);
    // Without a session or workspace the target pointer is null too, so this one test covers those
    // cases as well.
    if (!target || !data)
        return hs::kFailure;
    data->Set(target.get());
    if (!target->HasTarget()) {
        hs::InterfacePtr<hs::IFindChangeUtils> utils(hs::UtilsBoss::QueryUtils<hs::IFindChangeUtils>());
        hs::SearchScope scope;
        if (!utils || !utils->MakeStoryScope(story, &scope))
            return hs::kSuccess;
        hs::InterfacePtr<hs::ITextWalker> walker(hs::CreateObject2<hs::ITextWalker>(hs::kTextWalkerBoss));
        if (!walker || !walker->Initialize(scope, preferences.get()))
            return hs::kSuccess;
    }
    return hs::CmdUtils::ProcessCommand(changeAll);
}

bool WritePngFile(const std::wstring& path, const std::function<bool(hs::IPMStream&)>& write)
{
    const auto [type, creator] = PngFileType();
    const hs::IDFile file(path);
    hs::InterfacePtr<hs::IPMStream> stream(hs::StreamUtil::CreateFileStreamWrite(file, 10, type, creator));
    // When the file could not be opened, the callback is not called and nothing is removed.
    if (!stream)
        return false;
    const bool written = write(*stream);
    // The stream is closed and released before the removal below, since Windows does not normally
    // delete a file that is still open.
    stream->Close();
    stream.reset();
    if (!written) {
        // A partial or empty file must not pass for a preview.
        std::error_code ignored;
        // The overload with an error code does not throw when the file system refuses the removal;
        // the caller gets false either way.
        std::filesystem::remove(file.GetPath(), ignored);
    }
    return written;
}

bool ExportTableSnapshotPng(const hs::UIDRef& table, const std::wstring& path, hs::PMReal xScale, hs::PMReal yScale,
                            hs::PMReal resolution, hs::PMReal minResolution)
{
    // Capturing by reference is fine because WritePngFile calls the function before it returns and
    // does not keep it.
    return WritePngFile(path, [&](hs::IPMStream& stream) {
        return DrawTableSnapshot(table, stream, xScale, yScale, resolution, minResolution);
    });
}

std::string GetStoryTextUTF8(const hs::UIDRef& story, hs::int32 start, hs::int32 end)
{
    hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    // An empty or reversed range gives an empty string. Otherwise the exclusive end is turned into
    // a count, so 5 to 9 asks the model for 4 characters.
    if (!model || end <= start)
        return {};
    return hs::U16ToUtf8(model->GetText(start, end - start).GetUTF16());
}

bool HasLinkedResource(const hs::UIDRef& item)
{
    const hs::UIDRef content = FirstChildOf(item);
    hs::InterfacePtr<hs::ILinkManager> links(DocumentOf(item.GetDataBase()), hs::IID_ILINKMANAGER);
    if (content.IsNull() || !links)
        return false;
    hs::UIDList contentLinks(item.GetDataBase());
    links->GetLinksOfObject(content.GetUID(), contentLinks);
    // No link and several links are both answered with false, so the reference at index 0 below
    // always exists and is unambiguous.
    if (contentLinks.Length() != 1)
        return false;
    hs::InterfacePtr<hs::ILink> link(contentLinks.GetRef(0), hs::IID_ILINK);
    return link && links->ResourceExists(link->GetResource());
}

std::wstring GetLinkFileURI(const hs::UIDRef& item)
{
    const hs::UIDRef content = FirstChildOf(item);
    // The null test has to come first, because the class lookup uses the content's database.
    if (content.IsNull() || !IsPlacedGraphicClass(content.GetDataBase()->GetClass(content.GetUID())))
        return {};
    hs::InterfacePtr<hs::ILinkUtils> utils(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    if (!utils)
        return {};
    const hs::IDFile file = utils->GetFileOfContent(content);
    // The cheap checks on the file surround the embedding test; content that fails one of them has
    // no usable link and gives an empty string, the same answer as for an item without a placed
    // graphic.
    if (file.IsEmpty() || utils->IsEmbedded(content) || file.GetFileName().IsEmpty())
        return {};
    hs::URI uri;
    if (!utils->IDFileToURI(file, uri))
        return {};
    return Utf8ToUtf16(uri.GetURI());
}
