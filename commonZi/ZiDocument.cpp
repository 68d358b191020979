/*
 * Wraps one host document by its UIDRef and opens, saves, closes, lists and searches it through
 * the host's interfaces. Open and UseActiveDocument set ref_, most other methods query what they
 * need from it anew at each call, and Close resets it once the document is closed. Where an
 * interface is missing, the queries answer with an empty or neutral result. A failed open or save
 * and a copy to the scrap clear the host's pending error, which would otherwise get in the way of
 * later commands. The free functions at the end walk the application's list of open documents.
 */
#include "commonZi/ZiDocument.h"

#include "common/VyLogger.h"
#include "commonZi/ArrayPtrIDHyperlink.h"
#include "commonZi/ArrayPtrIDHyperlinkDestination.h"
#include "commonZi/IDHyperlinkTable.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPage.h"
#include "commonZi/ZiPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/HostConstants.h"
#include "host/base/IDFile.h"
#include "host/base/K2Vector.h"
#include "host/base/PMString.h"
#include "host/base/Utf16.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/ISysFileData.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/documents/IDocumentList.h"
#include "host/documents/IDocumentViewList.h"
#include "host/documents/IUsedFontList.h"
#include "host/documents/utils/IBackgroundTaskList.h"
#include "host/documents/utils/IDatabaseProcessor.h"
#include "host/documents/utils/IBackgroundTasks.h"
#include "host/documents/utils/IDocFileHandler.h"
#include "host/documents/utils/IDocumentCommands.h"
#include "host/documents/utils/IDocumentUtils.h"
#include "host/documents/utils/ILayoutUIUtils.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/IPageList.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/items/IPageItemTypeUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IClipboardController.h"
#include "host/scrap/ICopyCmdData.h"
#include "host/scrap/IPageItemScrapData.h"
#include "host/scrap/IScrapUtils.h"
#include "host/selection/IIntegratorTarget.h"
#include "host/selection/ILayoutSelectionSuite.h"
#include "host/session/IActiveContext.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/TableIDs.h"
#include "host/text/IFrameList.h"
#include "host/text/IStoryFrameList.h"
#include "host/text/IStoryList.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextUtils.h"
#include "host/text/TextIDs.h"

#include <optional>
#include <chrono>

namespace {

// A wait for background tasks that lasts this long is logged once.
constexpr auto kLongWait = std::chrono::seconds(10);

// The pointer can be empty, so the callers here test it before use.
template <class T>
hs::InterfacePtr<T> QueryUtils()
{
    return hs::InterfacePtr<T>(hs::UtilsBoss::QueryUtils<T>());
}

// Without a session the pointer is empty, and GetOpenDocuments then adds nothing.
hs::InterfacePtr<hs::IDocumentList> QueryDocumentList()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return {};
    hs::InterfacePtr<hs::IApplication> application(session->QueryApplication());
    return hs::InterfacePtr<hs::IDocumentList>(application, hs::IID_IDOCUMENTLIST);
}

// Clears a pending host error and tells whether there was one.
// Clears the host's pending error; its message (empty when it has none), or none without an error.
std::optional<std::wstring> TakeGlobalError()
{
    const hs::ErrorCode code = hs::ErrorUtils::PMGetGlobalErrorCode();
    if (code == hs::kSuccess)
        return std::nullopt;
    // Read before the reset below, which could take the message with it.
    std::wstring message = hs::ErrorUtils::PMGetGlobalErrorString().GetWString();
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    return message;
}

// Whether some text of the story is shown by none of its frames (the text utilities' overset
// test of its frame list).
bool IsStoryOverset(hs::IDataBase* db, hs::UID story)
{
    hs::InterfacePtr<hs::IFrameList> frames(hs::UIDRef(db, story), hs::IID_IFRAMELIST);
    hs::InterfacePtr<hs::ITextUtils> utils = QueryUtils<hs::ITextUtils>();
    return frames && utils && utils->IsOverset(frames.get());
}

// The items of the host's layout selection, in selection order (empty without one).
hs::UIDList SelectedItems()
{
    hs::InterfacePtr<hs::IScrapUtils> utils = QueryUtils<hs::IScrapUtils>();
    hs::InterfacePtr<hs::IPMUnknown> selection(utils ? utils->QueryActiveSelection() : nullptr);
    hs::InterfacePtr<hs::IIntegratorTarget> target(selection, hs::IID_IINTEGRATORTARGET);
    if (!target)
        return {};
    // The first selection part that offers a layout suite decides; the ones after it are not
    // looked at.
    for (const auto& concrete : target->GetTarget(hs::IID_ILAYOUTSELECTIONSUITE))
        if (hs::InterfacePtr<hs::ILayoutSelectionSuite> suite(concrete, hs::IID_ILAYOUTSELECTIONSUITE); suite)
            return suite->GetItemList();
    return {};
}

}  // namespace

bool ZiDocument::Open(const std::wstring& path, bool withView)
{
    hs::InterfacePtr<hs::IDocumentCommands> commands = QueryUtils<hs::IDocumentCommands>();
    if (!commands)
        return false;
    hs::UIDRef opened;
    if (commands->Open(&opened, hs::IDFile(path), 0, 0, 0, withView ? hs::kTrue : hs::kFalse, 0) != hs::kSuccess)
    {
        // The caller learns of the failure from the result; the host's error is dropped so that it
        // does not hang over the next command.
        TakeGlobalError();
        return false;
    }
    // A success code alone is not enough: ref_ is replaced only by a reference that has a database
    // and answers as a document. After a failed Open the wrapper therefore still points to what it
    // held before.
    if (opened.GetDataBase() == nullptr || !hs::InterfacePtr<hs::IDocument>(opened, hs::IID_IDOCUMENT))
        return false;
    ref_ = opened;
    return true;
}

bool ZiDocument::UseActiveDocument()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    hs::IActiveContext* context = session != nullptr ? session->GetActiveContext() : nullptr;
    hs::IPMUnknown* document = context != nullptr ? context->GetContextDocument() : nullptr;
    // Without a session, a context or a document in it, ref_ keeps its former value.
    if (document == nullptr)
        return false;
    ref_ = hs::GetUIDRef(document);
    return true;
}

bool ZiDocument::SaveAs(const std::wstring& path, bool schedule)
{
    hs::InterfacePtr<hs::IDocumentCommands> commands = QueryUtils<hs::IDocumentCommands>();
    if (!IsValid() || !commands)
        return false;
    // This value is carried across the save: read here, handed to the command, and written back to
    // the document after success. A document without the interface counts as 0.
    hs::InterfacePtr<hs::IIntData> documentValue(ref_, hs::IID_IDOCUMENTVALUE);
    const hs::int32 value = documentValue ? documentValue->Get() : 0;
    hs::InterfacePtr<hs::ICommand> command(commands->CreateSaveAsCommand());
    if (!command)
        return false;
    command->SetItemList(hs::UIDList(ref_));
    if (hs::InterfacePtr<hs::ISysFileData> file(command, hs::IID_ISYSFILEDATA); file)
        file->Set(hs::IDFile(path));
    if (hs::InterfacePtr<hs::IIntData> flags(command, hs::IID_IUIFLAGDATA); flags)
        flags->Set(0);
    if (hs::InterfacePtr<hs::IIntData> commandValue(command, hs::IID_IDOCUMENTVALUE); commandValue)
        commandValue->Set(value);

    bool saved = false;
    // A scheduled command has only been queued when this returns, so true then means that the host
    // accepted it, not that the file is written. The direct branch runs the command at once and
    // judges it by the global error, which it also clears.
    if (schedule)
        saved = hs::CmdUtils::ScheduleCommand(command, 1) == hs::kSuccess;
    else
    {
        hs::CmdUtils::ProcessCommand(command);
        saved = !TakeGlobalError().has_value();
    }
    if (saved)
    {
        hs::InterfacePtr<hs::IIntData> after(ref_, hs::IID_IDOCUMENTVALUE);
        if (after)
            after->Set(value);
    }
    return saved;
}

bool ZiDocument::Save()
{
    // Emptied first, so that the text belongs to this Save and not to an earlier one.
    saveError_.clear();
    hs::InterfacePtr<hs::IDocument> document(ref_, hs::IID_IDOCUMENT);
    // No document means nothing to write, which counts as success.
    if (!document)
        return true;
    bool saved = true;
    // An unmodified document is not written again, but the wait at the end still runs for it.
    if (document->IsModified())
    {
        hs::IDataBase* db = ref_.GetDataBase();
        hs::InterfacePtr<hs::IDocumentCommands> commands = QueryUtils<hs::IDocumentCommands>();
        // There are three cases. A document that has its own file and is not converted is saved in
        // place. A converted one, or one without its own file, is written to the file it was
        // opened from. With no such file either, the save fails, because no path is made up here;
        // SaveAs is the way to give one.
        if (!commands)
            saved = false;
        else if (db->GetSysFile() != nullptr && !document->IsConverted())
            saved = commands->Save(ref_, 0) == hs::kSuccess;
        else if (const hs::IDFile* from = db->GetOpenedFromFile(); from == nullptr)
            saved = false;
        else
            saved = commands->SaveTo(ref_, *from, 0) == hs::kSuccess;
        // The text stays empty when the host reported no error, as happens when the commands
        // utility or the file is missing.
        if (!saved)
            saveError_ = TakeGlobalError().value_or(std::wstring());
    }
    // Runs after a failed save too, so the caller gets back a document that no background task is
    // using.
    WaitForBackgroundTasks();
    return saved;
}

void ZiDocument::Close()
{
    if (!hs::InterfacePtr<hs::IDocument>(ref_, hs::IID_IDOCUMENT))
        return;
    // Unsaved changes are given up here; a caller that wants them kept has to call Save first.
    ref_.GetDataBase()->SetModified(hs::kFalse);
    // The wait comes before both ways of closing, because a running task still works on the
    // document.
    WaitForBackgroundTasks();
    hs::InterfacePtr<hs::IDocumentViewList> views(ref_, hs::IID_IDOCUMENTVIEWLIST);
    // A document with views is closed through them. The file handler further down serves one
    // without any, such as a document opened with withView false.
    if (views && views->GetViewCount() > 0)
    {
        views->CloseAll();
        // The reference is emptied so that later calls find no document instead of reaching into a
        // closed database.
        ref_ = hs::UIDRef();
        return;
    }
    hs::InterfacePtr<hs::IDocumentUtils> utils = QueryUtils<hs::IDocumentUtils>();
    hs::InterfacePtr<hs::IDocFileHandler> handler(utils ? utils->QueryDocFileHandler(ref_) : nullptr);
    // If the handler is missing or refuses, ref_ is kept and the wrapper still refers to the
    // document.
    if (handler && handler->CanClose(ref_))
    {
        handler->Close(ref_, 0, hs::kFalse, 1);
        ref_ = hs::UIDRef();
    }
}

void ZiDocument::WaitForBackgroundTasks() const
{
    hs::InterfacePtr<hs::IBackgroundTasks> tasks = QueryUtils<hs::IBackgroundTasks>();
    if (!tasks)
        return;
    // The steady clock is not moved by changes of the system time, so the measured wait is the
    // real one.
    const auto start = std::chrono::steady_clock::now();
    bool logged = false;
    // The loop has no time limit: it blocks the caller until the host reports the document free.
    // Passing kLongWait only writes one warning, and the logged flag keeps it from being repeated
    // on each turn.
    while (tasks->IsDocumentInUse(ref_, 0))
    {
        if (hs::InterfacePtr<hs::IBackgroundTaskList> list = QueryUtils<hs::IBackgroundTaskList>(); list)
        {
            hs::K2Vector<hs::PMString> running;
            list->GetRunningTasks(running);
        }
        if (!logged && std::chrono::steady_clock::now() - start >= kLongWait)
        {
            logged = true;
            VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"Waiting for background tasks of {}", GetName());
        }
    }
}

bool ZiDocument::GetFilePath(std::wstring& path) const
{
    hs::InterfacePtr<hs::IDocument> document(ref_, hs::IID_IDOCUMENT);
    if (!document)
        return false;
    hs::IDataBase* db = ref_.GetDataBase();
    // For a converted document only the file it was opened from is considered. Any other document
    // is asked for its own file first and falls back to the opened one. The path is assigned only
    // on success, so a caller's string survives a false answer.
    const hs::IDFile* file = document->IsConverted() ? db->GetOpenedFromFile() : db->GetSysFile();
    if (file == nullptr && !document->IsConverted())
        file = db->GetOpenedFromFile();
    if (file == nullptr)
        return false;
    path = file->GetFullPath();
    return true;
}

std::wstring ZiDocument::GetName() const
{
    hs::InterfacePtr<hs::IDocument> document(ref_, hs::IID_IDOCUMENT);
    return document ? PMStringToWString(document->GetName()) : std::wstring();
}

bool ZiDocument::IsReadOnly() const
{
    hs::InterfacePtr<hs::IDocument> document(ref_, hs::IID_IDOCUMENT);
    return document && document->IsReadOnly();
}

int ZiDocument::GetPageCount() const
{
    hs::InterfacePtr<hs::IPageList> pages(ref_, hs::IID_IPAGELIST);
    return pages ? pages->GetPageCount() : 0;
}

void ZiDocument::GetPages(std::vector<ZiPage>& pages) const
{
    hs::InterfacePtr<hs::IPageList> list(ref_, hs::IID_IPAGELIST);
    if (!list)
        return;
    // Pages are appended in list order; entries already in the vector stay.
    for (hs::int32 i = 0; i < list->GetPageCount(); ++i)
        pages.emplace_back(hs::UIDRef(ref_.GetDataBase(), list->GetNthPageUID(i)));
}

ZiPage ZiDocument::GetPageByIndex(int index) const
{
    hs::InterfacePtr<hs::IPageList> list(ref_, hs::IID_IPAGELIST);
    // The index counts from 0: with 4 pages, 0 to 3 are accepted, while -1 and 4 give an empty
    // page. ZelMergeDoc::ApplyServerDocInfo relies on this, since it passes number - 1 and a row
    // numbered 0 arrives as -1.
    if (!list || index < 0 || index >= list->GetPageCount())
        return ZiPage();
    return ZiPage(hs::UIDRef(ref_.GetDataBase(), list->GetNthPageUID(index)));
}

ZiPage ZiDocument::GetCurrentPage() const
{
    hs::InterfacePtr<hs::ILayoutUIUtils> utils = QueryUtils<hs::ILayoutUIUtils>();
    // The page comes from the front layout and is joined with this wrapper's database, so the
    // answer holds while this document is the one in front.
    const hs::UID page = utils ? utils->GetFrontLayoutPage() : hs::kInvalidUID;
    if (page == hs::kInvalidUID || ref_.GetDataBase() == nullptr)
        return ZiPage();
    return ZiPage(hs::UIDRef(ref_.GetDataBase(), page));
}

void ZiDocument::GetStories(hs::UIDList& stories) const
{
    hs::InterfacePtr<hs::IStoryList> list(ref_, hs::IID_ISTORYLIST);
    hs::InterfacePtr<hs::ITextUtils> utils = QueryUtils<hs::ITextUtils>();
    if (!list)
        return;
    hs::IDataBase* db = ref_.GetDataBase();
    // The text of a table can belong to a story that is already listed, and the caller's list may
    // not be empty, so a UID is added only when it is valid and new.
    const auto appendOnce = [&stories](hs::UID uid) {
        if (uid != hs::kInvalidUID && !stories.Contains(uid))
            stories.Append(uid);
    };
    for (hs::int32 i = 0; i < list->GetUserAccessibleStoryCount(); ++i)
    {
        const hs::UID story = list->GetNthUserAccessibleStoryUID(i);
        // The story goes in before the texts of its tables, which follow it in the order the
        // tables are found.
        appendOnce(story);
        hs::InterfacePtr<hs::ITextModel> model(hs::UIDRef(db, story), hs::IID_ITEXTMODEL);
        // Without the text utilities the stories are still listed; only the search for table texts
        // is left out.
        if (!model || !utils)
            continue;
        // The range covers the whole text, from 0 to its total length. Of the items anchored there
        // only table frames matter; each leads through its table model to the text model that
        // holds the cell texts.
        for (const auto& owned : utils->CollectOwnedItems(model, 0, model->TotalLength()))
        {
            hs::InterfacePtr<hs::ITableFrame> table(hs::UIDRef(db, owned.uid), hs::IID_ITABLEFRAME);
            if (!table)
                continue;
            hs::InterfacePtr<hs::ITableTextContainer> container(table->GetModelRef(), hs::IID_ITABLETEXTCONTAINER);
            hs::InterfacePtr<hs::ITextModel> tableText(container ? container->QueryTextModel() : nullptr);
            if (tableText)
                appendOnce(hs::GetUIDRef(tableText.get()).GetUID());
        }
    }
}

void ZiDocument::CollectPageItems(hs::UIDList& list, bool expandGroups, bool masters, bool includeStoryFrames,
                                  bool includeCellFrames) const
{
    if (!IsValid())
        return;
    // Master spreads and ordinary spreads are kept in separate lists and one call reads one of
    // them, so a caller that wants both has to call twice.
    hs::InterfacePtr<hs::ISpreadList> spreads(ref_, masters ? hs::IID_IMASTERSPREADLIST : hs::IID_ISPREADLIST);
    if (!spreads)
        return;
    for (hs::int32 i = 0; i < spreads->GetSpreadCount(); ++i)
    {
        hs::InterfacePtr<hs::IHierarchy> spread(hs::UIDRef(ref_.GetDataBase(), spreads->GetNthSpreadUID(i)),
                                                hs::IID_IHIERARCHY);
        if (spread)
            CollectHierarchyItems(spread, list, expandGroups, includeStoryFrames, 1, includeCellFrames);
    }
}

void ZiDocument::GetPageItems(std::vector<ZiPageItem>& items, bool expandGroups, bool masters,
                              bool includeStoryFrames, bool includeCellFrames) const
{
    hs::UIDList list(ref_.GetDataBase());
    CollectPageItems(list, expandGroups, masters, includeStoryFrames, includeCellFrames);
    for (hs::int32 i = 0; i < list.Length(); ++i)
    {
        ZiPageItem item(list.GetRef(i));
        // Excluded kinds are filtered here and not in CollectPageItems, whose raw list can still
        // hold them.
        if (!item.IsExcludedKind())
            items.push_back(item);
    }
}

bool ZiDocument::DeleteItems(const std::vector<ZiPageItem>& items) const
{
    // Nothing to delete counts as success, and no command is run for it.
    if (items.empty())
        return true;
    // The list is bound to this document's database, so the items have to come from this document.
    hs::UIDList list(ref_.GetDataBase());
    AppendItemsToUIDList(items, list);
    hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kDeleteCmdBoss));
    if (command)
    {
        command->SetItemList(list);
        hs::CmdUtils::ProcessCommand(command);
    }
    return true;
}

void ZiDocument::CollectSelectedItems(hs::UIDList& list, bool expandGroups, bool includeStoryFrames,
                                      bool includeCellFrames) const
{
    // This is the host's active selection; ref_ is not consulted, so the UIDs belong to the
    // document in which the user has selected.
    const hs::UIDList selected = SelectedItems();
    hs::InterfacePtr<hs::IPageItemTypeUtils> types = QueryUtils<hs::IPageItemTypeUtils>();
    for (hs::int32 i = 0; i < selected.Length(); ++i)
    {
        const hs::UIDRef item = selected.GetRef(i);
        // The selected item is listed itself, ahead of whatever is found through it.
        list.Append(item.GetUID());
        // An expanded group adds the items below it. Any other item, and also a group when
        // expandGroups is false, is instead followed to the story it shows, if story frames are
        // wanted.
        if (expandGroups && types && types->IsGroup(item))
        {
            hs::InterfacePtr<hs::IHierarchy> group(item, hs::IID_IHIERARCHY);
            CollectHierarchyItems(group.get(), list, 1, includeStoryFrames, 0, includeCellFrames);
        }
        else if (includeStoryFrames)
            CollectStoryFrames(GetFrameStoryRef(item), list, expandGroups, 1, 0, includeCellFrames);
    }
}

int ZiDocument::CopyItemsToScrap(const hs::UIDList& items) const
{
    hs::ISession* session = hs::GetExecutionContextSession();
    hs::InterfacePtr<hs::ICommand> copy(hs::CmdUtils::CreateCommand(hs::kCopyToScrapCmdBoss));
    hs::InterfacePtr<hs::ICopyCmdData> data(copy, hs::IID_ICOPYCMDDATA);
    hs::InterfacePtr<hs::IClipboardController> clipboard(session, hs::IID_ICLIPBOARDCONTROLLER);
    if (!data || !clipboard)
        return hs::kFailure;
    // The result is a host error code, not a flag: a clipboard state other than 0 is handed back
    // unchanged, before the scrap has been touched.
    if (const hs::int32 state = clipboard->GetClipboardState(); state != 0)
        return state;
    hs::InterfacePtr<hs::IPMUnknown> handler(clipboard->QueryHandler(hs::kPageItemFlavor));
    hs::InterfacePtr<hs::IPageItemScrapData> scrap(handler, hs::IID_IPAGEITEMSCRAPDATA);
    if (!scrap)
        return hs::kFailure;
    // The handler is made the active scrap before the command runs, because the command copies the
    // items under that handler's root node.
    clipboard->SetActiveScrap(handler);
    data->Set(copy, items, scrap->GetRootNode(), handler, 1);
    const hs::ErrorCode result = hs::CmdUtils::ProcessCommand(copy);
    // The command's own code is already held in result, so the pending error can be cleared
    // without losing the outcome.
    TakeGlobalError();
    return result;
}

std::shared_ptr<ArrayPtrIDHyperlink> ZiDocument::GetHyperlinks(hs::UID story) const
{
    return IDHyperlinkTable(ref_).GetHyperlinks(story);
}

std::shared_ptr<ArrayPtrIDHyperlinkDestination> ZiDocument::GetTextDestinations(hs::UID story) const
{
    return IDHyperlinkTable(ref_).GetTextDestinations(story);
}

bool ZiDocument::HasMissingFonts() const
{
    hs::InterfacePtr<hs::IUsedFontList> fonts(ref_, hs::IID_IUSEDFONTLIST);
    return fonts && fonts->GetFontCount(hs::IUsedFontList::kMissingFonts) > 0;
}

bool ZiDocument::HasOversetText() const
{
    hs::InterfacePtr<hs::IStoryList> list(ref_, hs::IID_ISTORYLIST);
    if (!list)
        return false;
    hs::IDataBase* db = ref_.GetDataBase();
    for (hs::int32 i = list->GetUserAccessibleStoryCount() - 1; i >= 0; --i)
    {
        const hs::UID story = list->GetNthUserAccessibleStoryUID(i);
        hs::InterfacePtr<hs::IStoryFrameList> frames(hs::UIDRef(db, story), hs::IID_ISTORYFRAMELIST);
        // A story without frames is passed over although none of its text is shown. The test also
        // guarantees that front() below has an element.
        if (!frames || frames->GetFrames().empty() || !IsStoryOverset(db, story))
            continue;
        hs::InterfacePtr<hs::IPMUnknown> first(hs::UIDRef(db, frames->GetFrames().front()), hs::IID_ITEXTFRAMECOLUMN);
        const hs::UIDRef frame = GetFrameOfTextColumn(first.get(), 1);
        // The story's first frame decides where it belongs. Overset text that starts on a master
        // page does not count, and the search goes on with the next story.
        if (!ZiPageItem(frame).IsOnMasterPage())
            return true;
    }
    return false;
}

void ZiDocument::InvalidateViews() const
{
    hs::InterfacePtr<hs::IDocument> document(ref_, hs::IID_IDOCUMENT);
    hs::InterfacePtr<hs::ILayoutUIUtils> utils = QueryUtils<hs::ILayoutUIUtils>();
    if (document && utils)
        utils->InvalidateViews(document);
}

void ZiDocument::ExecuteDocCommand() const
{
    if (!IsValid())
        return;
    hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kDocumentCmdBoss));
    if (!command)
        return;
    // The command gets the document itself as its only item.
    command->SetItemList(hs::UIDList(ref_));
    hs::CmdUtils::ExecuteCommand(command);
}

void ZiDocument::PrepareForSnapshots() const
{
    hs::ISession* session = hs::GetExecutionContextSession();
    hs::InterfacePtr<hs::IPMUnknown> workspace(session != nullptr ? session->QueryWorkspace() : nullptr);
    hs::InterfacePtr<hs::IDatabaseProcessor> processor(workspace, hs::IID_IDATABASEPROCESSOR);
    // The processor comes from the session's workspace, not from the document, and is then given
    // this document's database.
    if (processor && IsValid())
        processor->ProcessDatabase(ref_.GetDataBase(), 0);
}

void GetOpenDocuments(std::vector<ZiDocument>& documents)
{
    hs::InterfacePtr<hs::IDocumentList> list = QueryDocumentList();
    if (!list)
        return;
    // Documents are appended in the order of the host's list, which also decides which one
    // FindOpenDocumentByName meets first.
    for (hs::int32 i = 0; i < list->GetDocCount(); ++i)
        documents.emplace_back(list->GetNthDocRef(i));
}

ZiDocument FindOpenDocumentByName(const std::wstring& name)
{
    std::vector<ZiDocument> documents;
    GetOpenDocuments(documents);
    // Names are compared exactly as UTF-16, so upper and lower case differ: "Page" does not find
    // "page". When two open documents share a name, the first in the list is returned.
    const std::u16string wanted = hs::WideToU16(name);
    for (const ZiDocument& document : documents)
        if (hs::WideToU16(document.GetName()) == wanted)
            return document;
    return ZiDocument();
}
