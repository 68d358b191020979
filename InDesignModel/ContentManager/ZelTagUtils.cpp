/*
 * Reads, applies and clears the character attributes that mark story text as data tags or
 * insertion points, and carries edits into the cached XML content that the tags name. Tags are
 * found as overrides on text runs and changed through host commands. The content functions find a
 * node by object type, object id and node id, empty it, mark its content as modified for a
 * document and tell the listeners; those notices share one loop, which suspended_ can silence. The
 * last functions go the other way and write EI ids found in groups and stories onto the page
 * items.
 */
#include "InDesignModel/ContentManager/ZelTagUtils.h"

#include "InDesignModel/ContentManager/KelXMLContentReference.h"
#include "InDesignModel/ContentManager/XmlErrorsAsVyException.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "commonZi/ContentManager/ZelContentManagerUtil.h"
#include "commonZi/ContentManager/ZelInsPointIterator.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZiItemTraversal.h"
#include "host/base/UIDList.h"
#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/items/IItemLockData.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/session/ISession.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/IFrameList.h"
#include "host/text/IStoryList.h"
#include "host/text/ITextAttributeUtils.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextUtils.h"
#include "host/text/TextIterator.h"
#include "session/detail/SessionWorkspace.h"

#include <xercesc/dom/DOMElement.hpp>

#include <algorithm>
#include <memory>
#include <set>

HS_REGISTER_IMPLEMENTATION(ZelTagUtils, kZelTagUtilsImpl);

namespace {

// Characters GetRangeText leaves out: the table anchors and the inline anchor.
constexpr char32_t kRangeTextTableAnchor = 0x16;
constexpr char32_t kRangeTextTableEnd = 0x17;
constexpr char32_t kRangeTextInlineAnchor = 0xFFFC;
// A marker is one UTF-16 unit and so one text position, which is why its attribute is applied to a
// length of 1.
constexpr char16_t kInsPointMarkerUnit = 0xFEFF;

// The caller takes over one reference, so the result belongs in an InterfacePtr.
hs::IAttributeStrand* QueryTagStrand(const hs::ITextModel& model)
{
    return static_cast<hs::IAttributeStrand*>(model.QueryStrand(hs::kCharAttrStrandBoss, hs::IID_IATTRIBUTESTRAND));
}

// The overrides of the run holding the index; null without a strand or overrides there.
std::shared_ptr<const hs::AttributeBossList> TagUtilsOverridesAt(const hs::ITextModel* model, hs::int32 index,
                                                         hs::int32* length = nullptr, hs::int32* runStart = nullptr)
{
    if (model == nullptr)
        return nullptr;
    const hs::InterfacePtr<hs::IAttributeStrand> strand(QueryTagStrand(*model));
    // The length counts from the index to the end of the run, not from the run's start: for a run
    // from 10 to 20, index 15 gives length 5 and run start 10.
    return strand ? strand->GetLocalOverrides(index, length, runStart) : nullptr;
}

// Processes a command the host built (one reference for us); 1 when there is none.
hs::ErrorCode ProcessTagCommand(hs::ICommand* built)
{
    const hs::InterfacePtr<hs::ICommand> command(built);
    return command ? hs::CmdUtils::ProcessCommand(command.get()) : hs::kFailure;
}

// Uses the same character attribute strand that QueryTagStrand reads; on another strand the
// lookups in this code would not find the attribute.
hs::ErrorCode TagUtilsApplyAttribute(hs::ITextModel* model, hs::int32 start, hs::int32 length,
                                      const hs::IPMUnknown* attribute)
{
    const hs::InterfacePtr<hs::ITextAttributeUtils> utils(hs::UtilsBoss::QueryUtils<hs::ITextAttributeUtils>());
    if (!utils || model == nullptr)
        return hs::kFailure;
    return ProcessTagCommand(utils->BuildApplyTextAttrCmd(model, start, length, attribute, hs::kCharAttrStrandBoss));
}

// The settings are read from the session workspace. Without a session the pointer is null, which
// the three Is functions report as false.
hs::InterfacePtr<IVyKelPreferences> TagUtilsPreferences()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return {};
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    return hs::InterfacePtr<IVyKelPreferences>(workspace.get(), IVyKelPreferences::kDefaultIID);
}

}  // namespace

ZelTagUtils::ZelTagUtils(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

// Finds the tag at the index, then widens its run in both directions while the neighbouring runs
// carry an equal tag, because other formatting can split one tagged stretch into several runs.
// With equal tags on runs 10 to 20 and 20 to 30, index 15 gives the range 10 to 30. The caller
// owns one reference to the result; when the result is null, the range is left unchanged.
IVyKelDataTagTextAttr* ZelTagUtils::QueryTagAt(hs::ITextModel* textModel, hs::int32 index, hs::RangeData& range)
{
    hs::int32 remaining = 0;
    hs::int32 start = index;
    const auto overrides = TagUtilsOverridesAt(textModel, index, &remaining, &start);
    if (!overrides)
        return nullptr;
    hs::InterfacePtr<IVyKelDataTagTextAttr> tag(static_cast<IVyKelDataTagTextAttr*>(
        overrides->QueryByClassID(kVyKelDataTagTextAttrBoss, IVyKelDataTagTextAttr::kDefaultIID)));
    if (!tag)
        return nullptr;
    hs::int32 threadStart = 0;
    hs::int32 threadLength = 0;
    if (!textModel->GetThreadAt(index, &threadStart, &threadLength))
        return nullptr;
    // The host may keep equal runs of neighbouring threads as one: the run is cut to the thread.
    start = std::max(start, threadStart);
    remaining = std::min(remaining, threadStart + threadLength - index);
    hs::IDataBase* database = hs::GetDataBase(textModel);
    // Compares the tag's data, not just its class, so two different tags side by side stay
    // separate ranges.
    const auto sameTag = [&](const std::shared_ptr<const hs::AttributeBossList>& list) {
        return list && list->ContainsExact(database, tag.get(), kVyKelDataTagTextAttrBoss);
    };
    // Steps back one run at a time by asking for the character just before the start. A run that
    // does not begin before the current start ends the search, so each round makes progress.
    while (threadStart < start) {
        hs::int32 previousStart = start - 1;
        const auto before = TagUtilsOverridesAt(textModel, start - 1, nullptr, &previousStart);
        if (!sameTag(before) || previousStart >= start)
            break;
        start = std::max(previousStart, threadStart);
    }
    hs::int32 end = index + remaining;
    // The thread's final character is not looked up by itself; it belongs to the range only when a
    // run reaching it has been counted. A length of 0 would repeat the same position without end,
    // so it stops the loop.
    while (end < threadStart + threadLength - 1) {
        hs::int32 length = 0;
        const auto after = TagUtilsOverridesAt(textModel, end, &length);
        if (!sameTag(after) || length == 0)
            break;
        end += length;
    }
    end = std::min(end, threadStart + threadLength);
    const hs::int32 total = textModel->TotalLength();
    range = hs::RangeData(std::clamp(start, 0, total), std::clamp(end, 0, total));
    // Hands the reference held by the smart pointer to the caller; returning tag.get() would
    // release it on the way out.
    return tag.forget();
}

IVyKelDataTagTextAttr* ZelTagUtils::CreateTagAttribute(const std::wstring& tagName, hs::int32 nodeId,
                                                       hs::int32 objectType, hs::int32 objectId)
{
    // The caller owns the new object, which is not yet attached to text; ApplyTagAttribute does
    // that. Null comes back when the object cannot be created.
    auto* tag = hs::CreateObject2<IVyKelDataTagTextAttr>(kVyKelDataTagTextAttrBoss);
    if (tag != nullptr)
        tag->Set(hs::PMString(tagName), nodeId, objectType, objectId);
    return tag;
}

bool ZelTagUtils::RangeHasTags(hs::ITextModel* textModel, hs::int32 start, hs::int32 length)
{
    // An empty range counts as tagged, and this is tested before the model, so a length of 0 gives
    // true even with a null model.
    if (length <= 0)
        return true;
    if (textModel == nullptr)
        return false;
    const hs::InterfacePtr<hs::IItemLockData> lock(textModel, hs::IID_IITEMLOCKDATA);
    // A story locked against inserting also answers true, whatever tags it has, so true does not
    // prove that a tag exists.
    if (lock && lock->GetInsertLock(hs::kTrue))
        return true;
    CVyKelTagIterator tags(hs::TextRange(hs::GetUIDRef(textModel), start, start + length));
    // Judges by the first run the iterator yields: a content id of 0 there gives false without
    // looking at later runs.
    return tags.Next() && tags.GetContentId() != 0;
}

hs::ErrorCode ZelTagUtils::ApplyTagAttribute(hs::ITextModel* textModel, hs::int32& start, hs::int32 length,
                                             IVyKelDataTagTextAttr* tag)
{
    return TagUtilsApplyAttribute(textModel, start, length, tag);
}

hs::ErrorCode ZelTagUtils::GetRangeText(hs::ITextModel* textModel, hs::int32& start, hs::int32 count,
                                        std::wstring& text)
{
    // Subtracts the count rather than adding it to start, so a huge count cannot overflow. For a
    // total of 10, start 8 and count 3 the test is 7 < 8 and the call fails.
    if (textModel == nullptr || start < 0 || count <= 0 || textModel->TotalLength() - count < start)
        return hs::kFailure;
    std::wstring kept;
    for (hs::TextIterator at(textModel, start); at.IsValid() && at.Position() < start + count; ++at) {
        const char32_t character = *at;
        if (character != kRangeTextTableAnchor && character != kRangeTextTableEnd && character != kRangeTextInlineAnchor)
            kept.push_back(static_cast<wchar_t>(character));
    }
    // A range made up of anchors alone fails like a bad range. The caller's text is assigned only
    // after this test, so a failure leaves it unchanged.
    if (kept.empty())
        return hs::kFailure;
    text = std::move(kept);
    return hs::kSuccess;
}

// Creates the command, lets the caller's function set one value on the preferences interface of
// the command itself, and processes it. The session's preferences are not written here directly;
// the change is left to the command.
template <class Set>
hs::ErrorCode ZelTagUtils::RunPreferenceCommand(hs::ClassID commandClass, Set set)
{
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(commandClass));
    const hs::InterfacePtr<IVyKelPreferences> data(command.get(), IVyKelPreferences::kDefaultIID);
    if (!data)
        return hs::kFailure;
    set(*data);
    return hs::CmdUtils::ProcessCommand(command.get());
}

hs::ErrorCode ZelTagUtils::SetHighlightTags(bool value)
{
    return RunPreferenceCommand(kVyKelSetTagHilitedCmdBoss,
                                [value](IVyKelPreferences& data) { data.SetHighlightTags(value); });
}

hs::ErrorCode ZelTagUtils::SetContinueTag(bool value)
{
    return RunPreferenceCommand(kVyKelSetContinueTagCmdBoss,
                                [value](IVyKelPreferences& data) { data.SetContinueTag(value); });
}

hs::ErrorCode ZelTagUtils::SetShowUntaggedText(bool value)
{
    return RunPreferenceCommand(kVyKelSetShowUntaggedTextCmdBoss,
                                [value](IVyKelPreferences& data) { data.SetShowUntaggedText(value); });
}

bool ZelTagUtils::IsHighlightTags()
{
    const auto preferences = TagUtilsPreferences();
    return preferences && preferences->GetHighlightTags();
}

bool ZelTagUtils::IsContinueTag()
{
    const auto preferences = TagUtilsPreferences();
    return preferences && preferences->GetContinueTag();
}

bool ZelTagUtils::IsShowUntaggedText()
{
    const auto preferences = TagUtilsPreferences();
    return preferences && preferences->GetShowUntaggedText();
}

hs::ErrorCode ZelTagUtils::RemoveTagAttribute(hs::ITextModel* textModel, hs::int32& start, hs::int32 length)
{
    const hs::InterfacePtr<hs::ITextAttributeUtils> utils(hs::UtilsBoss::QueryUtils<hs::ITextAttributeUtils>());
    if (!utils || textModel == nullptr)
        return hs::kFailure;
    // The clear command names one attribute class, so other character formatting in the range is
    // not part of the request.
    const hs::InterfacePtr<hs::ICommand> command(utils->BuildClearTextAttrCmd(
        textModel, start, length, {kVyKelDataTagTextAttrBoss}, hs::kCharAttrStrandBoss));
    if (!command)
        return hs::kFailure;
    // Comes after the command is built and before it is processed: listeners are called while the
    // tags are still in the text, and not at all when no command could be built.
    ForEachListener([](Listener& listener) { listener.TagRemoved(); });
    return hs::CmdUtils::ProcessCommand(command.get());
}

// Calls visit with a model, a start and a length, first for the story's own text and then for the
// text cells of the tables it owns. With a primary thread of 20 characters and a cell thread of 5
// starting at 20, the calls get (0, 19) and (20, 4). A frame without a text model gives a failure.
template <class Visit>
hs::ErrorCode ZelTagUtils::ForStoryAndCells(const hs::UIDRef& frame, Visit visit)
{
    const hs::UIDRef story = GetFrameStoryRef(frame);
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    if (!model)
        return hs::kFailure;
    // The host edits text inside one thread short of its final character: the story's own text is
    // its primary thread, a cell's text its thread without the cell end.
    const hs::int32 total = model->TotalLength();
    hs::int32 primaryStart = 0;
    hs::int32 primaryLength = 0;
    if (!model->GetThreadAt(0, &primaryStart, &primaryLength))
        primaryLength = total;
    hs::ErrorCode result = visit(model.get(), 0, std::max(0, primaryLength - 1));
    const hs::InterfacePtr<hs::ITextUtils> textUtils(hs::UtilsBoss::QueryUtils<hs::ITextUtils>());
    if (!textUtils)
        return result;
    // Only the UIDs of the owned items are used afterwards, not their positions, which a visit may
    // have shifted by deleting characters.
    for (const hs::ITextUtils::OwnedItemInfo& owned : textUtils->CollectOwnedItems(model.get(), 0, total)) {
        // A failed visit to the story's own text or to the last visited cell of a table ends the
        // walk before the next owned item.
        if (result != hs::kSuccess)
            break;
        const hs::InterfacePtr<hs::ITableFrame> table(hs::UIDRef(story.GetDataBase(), owned.uid), hs::IID_ITABLEFRAME);
        if (!table)
            continue;
        const hs::UIDRef tableModelRef = table->GetModelRef();
        const hs::InterfacePtr<hs::ITableModel> tableModel(tableModelRef, hs::IID_ITABLEMODEL);
        const hs::InterfacePtr<hs::ITableCellThreads> cells(tableModelRef, hs::IID_ITABLECELLTHREADS);
        if (!tableModel || !cells)
            continue;
        for (const hs::GridAddress& cell : tableModel->GetCells()) {
            // Cells with other content, such as a graphic, have no text to hand to visit.
            if (tableModel->GetCellContentType(cell) != hs::kTextCellContentBoss)
                continue;
            const hs::int32 gridId = tableModel->GetGridID(cell);
            hs::int32 start = 0;
            hs::int32 length = 0;
            // An empty cell has nothing to visit; a command on no text would fail and stop the rest.
            if (cells->GetCellThread(gridId) >= 0 && cells->GetCellTextRange(gridId, &start, &length) && length > 1)
                result = visit(model.get(), start, length - 1);
        }
    }
    return result;
}

hs::ErrorCode ZelTagUtils::RemoveTagsFromTable(const hs::UIDRef& frame)
{
    return ForStoryAndCells(frame, [this](hs::ITextModel* model, hs::int32 start, hs::int32 length) {
        return RemoveTagAttribute(model, start, length);
    });
}

void ZelTagUtils::RemoveInsPointsFromTable(const hs::UIDRef& frame)
{
    ForStoryAndCells(frame, [this](hs::ITextModel* model, hs::int32 start, hs::int32 length) {
        RemoveInsertionPoints(model, start, length);
        // RemoveInsertionPoints reports no result, so success is returned to keep the walk going
        // through the remaining tables.
        return hs::kSuccess;
    });
}

bool ZelTagUtils::IsManagedDocument(hs::IPMUnknown* object)
{
    if (object == nullptr)
        return false;
    hs::IDataBase* database = hs::GetDataBase(object);
    // A database without a root has no document to ask, so it is turned away before a KelDocument
    // is built on it.
    if (database == nullptr || database->GetRootUID() == 0)
        return false;
    return KelDocument(hs::UIDRef(database, database->GetRootUID())).GetDocumentId() != 0;
}

void ZelTagUtils::AddListener(Listener* listener)
{
    // The pointer is not owned and duplicates are not filtered: a listener added twice is called
    // twice and has to be removed twice. It must be removed before it is destroyed.
    listeners_.push_back(listener);
}

void ZelTagUtils::RemoveListener(Listener* listener)
{
    const auto entry = std::find(listeners_.begin(), listeners_.end(), listener);
    if (entry != listeners_.end())
        listeners_.erase(entry);
}

// Listeners may add or remove listeners while they are being called, so the loop runs over a copy
// and checks the live list before each call. If A removes B during a round of A, B and C, B is
// skipped and C is still called; one added during the round waits for the next notice.
template <class Call>
void ZelTagUtils::ForEachListener(Call call)
{
    // Notices raised while suspended are dropped, not kept for later.
    if (suspended_)
        return;
    const std::vector<Listener*> round = listeners_;
    for (Listener* listener : round) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            call(*listener);
    }
}

void ZelTagUtils::NotifyDocumentChanged()
{
    ForEachListener([](Listener& listener) { listener.DocumentChanged(); });
}

void ZelTagUtils::NotifyItemsChanged()
{
    ForEachListener([](Listener& listener) { listener.ItemsChanged(); });
}

void ZelTagUtils::NotifyItemChanged(const hs::UIDRef&)
{
    // Listeners are not told which item changed, so one that needs to know has to look for itself.
    ForEachListener([](Listener& listener) { listener.ItemChanged(); });
}

void ZelTagUtils::NotifyTaggedTextEdited(const hs::UIDRef&)
{
    ForEachListener([](Listener& listener) { listener.TaggedTextEdited(); });
}

void ZelTagUtils::NotifyEvent7()
{
    ForEachListener([](Listener& listener) { listener.Event7(); });
}

void ZelTagUtils::NotifyNodeSelected(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId)
{
    ForEachListener([&](Listener& listener) { listener.NodeSelected(objectType, objectId, nodeId); });
}

// The caller owns the returned reference. The id is set before the attribute reaches any text.
IZelInsPointDataAttr* ZelTagUtils::CreateInsPointAttribute(hs::int32 insertionPointId)
{
    auto* marker = hs::CreateObject2<IZelInsPointDataAttr>(kZelInsPointAttrBoss);
    if (marker != nullptr)
        marker->SetId(insertionPointId);
    return marker;
}

// Works in two commands: first the marker character goes in at the position, then the attribute
// with the id is laid over that one character. The order matters because the attribute needs a
// character to sit on. The position is not moved past the marker, so the caller has to do that
// before inserting further text behind it.
hs::ErrorCode ZelTagUtils::InsertInsertionPoint(hs::ITextModel* textModel, hs::int32& position,
                                                hs::int32 insertionPointId)
{
    const hs::InterfacePtr<hs::ITextModelCmds> edits(textModel, hs::IID_ITEXTMODELCMDS);
    if (!edits)
        return hs::kFailure;
    const auto marker = std::make_shared<hs::WideString>(std::u16string(1, kInsPointMarkerUnit));
    const hs::ErrorCode inserted = ProcessTagCommand(edits->InsertCmd(position, marker));
    // Applying the attribute after a failed insert would put the id on whatever character already
    // stood at the position.
    if (inserted != hs::kSuccess)
        return inserted;
    const hs::InterfacePtr<IZelInsPointDataAttr> attribute(CreateInsPointAttribute(insertionPointId));
    if (!attribute)
        return hs::kFailure;
    return TagUtilsApplyAttribute(textModel, position, 1, attribute.get());
}

// Null means that the character at the index carries no insertion point; otherwise the caller owns
// one reference.
IZelInsPointDataAttr* ZelTagUtils::QueryInsPointAttribute(hs::ITextModel* textModel, hs::int32 index)
{
    const auto overrides = TagUtilsOverridesAt(textModel, index);
    if (!overrides)
        return nullptr;
    return static_cast<IZelInsPointDataAttr*>(
        overrides->QueryByClassID(kZelInsPointAttrBoss, IZelInsPointDataAttr::kDefaultIID));
}

void ZelTagUtils::RemoveInsertionPoints(hs::ITextModel* textModel, hs::int32& start, hs::int32 length)
{
    if (textModel == nullptr)
        return;
    // The range is fixed from the start and length before anything is removed, and start is not
    // updated, though the text behind the removed markers moves forward.
    ZelInsPointIterator points(hs::TextRange(hs::GetUIDRef(textModel), start, start + length));
    while (points.Next(false))
        points.RemoveCurrent();
}

// --- Content nodes and frames --------------------------------------------------------------

namespace {

constexpr int kImageNodeKind = 3;
constexpr int kMathNodeKind = 5;

// The session's content of (type, id), used from the cache, with one reference for the holder.
KelXMLContentReference TagUtilsContent(hs::int32 objectType, hs::int32 objectId)
{
    const hs::InterfacePtr<IZelContentManager> contents(QuerySessionWorkspaceInterface<IZelContentManager>());
    // Without a content manager the holder is empty, so callers test it before use.
    return KelXMLContentReference(contents ? contents->GetContent(objectType, objectId, true, false) : nullptr);
}

// The id the content of (type, id) is cached under: an EI id as stored in the document is mapped.
hs::int32 MappedObjectId(const KelDocument& document, hs::int32 objectType, hs::int32 objectId)
{
    // Ids of other object types are used as they are; mapping is for editorial items alone.
    return objectType == kSObjectTypeEditorialItem ? document.GetEiIdFromExtraId(objectId) : objectId;
}

// Both steps belong together: the content records which document changed it and that it has
// unsaved changes.
void MarkContent(KelXMLContent& content, const KelDocument& document)
{
    content.AddDocumentId(document.GetDocumentId());
    content.SetModified(true);
}

// The document of the session's active context; an empty UIDRef without one.
hs::UIDRef FrontDocumentRef()
{
    KelDocument front;
    return front.UseActiveDocument() ? front.GetUIDRef() : hs::UIDRef();
}

}  // namespace

// Replaces what a content node holds with what the document shows: the node is emptied, then
// refilled from the text range if the target is a story, or from the page item if it is a graphic.
// The document is taken from the target's own database, not from the active context.
void ZelTagUtils::PlaceContentNode(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId,
                                   const hs::UIDRef& target, const hs::RangeData& range)
{
    hs::IDataBase* database = target.GetDataBase();
    if (database == nullptr)
        return;
    const KelDocument document(hs::UIDRef(database, database->GetRootUID()));
    const hs::int32 mappedId = MappedObjectId(document, objectType, objectId);
    const KelXMLContentReference content(TagUtilsContent(objectType, mappedId));
    if (!content || content->GetDocument() == nullptr)
        return;
    const hs::InterfacePtr<hs::ITextModel> story(target, hs::IID_ITEXTMODEL);
    // Nodes that share a node id are told apart by the place their runs' tags give: a run
    // rewrites its own node only.
    hs::int32 place = 0;
    if (story) {
        // The tag at the range's start decides. If there is none, or it names another node id, the
        // place stays 0.
        hs::RangeData run;
        const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(QueryTagAt(story.get(), range.Start(), run));
        if (tag && tag->GetValue1() == nodeId)
            place = tag->GetValue4();
    }
    // An error while clearing or writing leaves this block before the notice, so listeners do not
    // hear of a half-written node.
    WithXmlErrorsAsVyException([&] {
        XERCES_CPP_NAMESPACE::DOMElement* element = content->ClearNodeContentAt(nodeId, place);
        // Returning before MarkContent keeps content without this node from being marked as
        // modified.
        if (element == nullptr)
            return;
        const int kind = GetNodeKind(element->getAttribute(u"nodeType"));
        MarkContent(*content.get(), document);
        CVyKelXMLGenerator generator(content->GetDocument());
        // The generator gets the object id as the caller passed it, while the cache lookup and the
        // notice use the mapped id; for an editorial item the two can differ, so they must not be
        // swapped.
        if (story)
            generator.WriteTextRange(target, range, element, objectType, objectId);
        else if (kind == kImageNodeKind || kind == kMathNodeKind)
            generator.WriteGraphic(target, element, document.GetDocumentId(), objectType, objectId, true);
        NotifyNodeSelected(objectType, mappedId, nodeId);
    });
}

// Empties one node of the cached content and reports it, using the active document for the id
// mapping and as the document to record. Nothing new is written into the node here;
// PlaceContentNode does that.
void ZelTagUtils::UpdateContentNode(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId)
{
    const hs::UIDRef frontRef = FrontDocumentRef();
    const KelDocument front(frontRef);
    const bool hasFront = frontRef.GetDataBase() != nullptr;
    const hs::int32 id = hasFront ? MappedObjectId(front, objectType, objectId) : objectId;
    const KelXMLContentReference content(TagUtilsContent(objectType, id));
    // Without a front document the node is left as it is: there is no document to record.
    if (!content || content->GetDocument() == nullptr || !hasFront)
        return;
    // Whether the node was found decides the rest: when it was not, the content is neither marked
    // nor reported.
    const bool found = WithXmlErrorsAsVyException([&] { return content->ClearNodeContent(nodeId) != nullptr; });
    if (!found)
        return;
    MarkContent(*content.get(), front);
    NotifyNodeSelected(objectType, id, nodeId);
    // Listeners get two notices for one update, the selection first and then the update, both with
    // the mapped id.
    ForEachListener([&](Listener& listener) { listener.ContentNodeUpdated(objectType, id, nodeId); });
}

void ZelTagUtils::UpdateContent(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId)
{
    const hs::UIDRef front = FrontDocumentRef();
    if (front.GetDataBase() != nullptr)
        UpdateContentInDocument(front, objectType, objectId, nodeId);
}

// Unlike UpdateContentNode, marks the content and sends both notices even when there is no XML
// document yet or the node is not in it. Only a missing database or missing content makes it
// return silently.
void ZelTagUtils::UpdateContentInDocument(const hs::UIDRef& document, hs::int32 objectType, hs::int32 objectId,
                                          hs::int32 nodeId, const std::function<bool(int)>& clearsPlace)
{
    if (document.GetDataBase() == nullptr)
        return;
    const KelDocument edited(document);
    const hs::int32 id = MappedObjectId(edited, objectType, objectId);
    const KelXMLContentReference content(TagUtilsContent(objectType, id));
    if (!content)
        return;
    MarkContent(*content.get(), edited);
    if (content->GetDocument() != nullptr) {
        WithXmlErrorsAsVyException([&] {
            // Nodes can share a node id, so a given function picks by place which of them are
            // emptied. An empty std::function leaves the choice to ClearNodeContent.
            if (clearsPlace)
                content->ClearNodeContentWhere(nodeId, clearsPlace);
            else
                content->ClearNodeContent(nodeId);
        });
    }
    NotifyNodeSelected(objectType, id, nodeId);
    ForEachListener([&](Listener& listener) { listener.ContentNodeUpdated(objectType, id, nodeId); });
}

// A frame with a story has the nodes behind its tag runs updated; another frame is handled by the
// tag on the page item itself. Both paths go through the active document, so the frame should
// belong to it.
void ZelTagUtils::UpdateStoryContent(const hs::UIDRef& frame)
{
    const hs::UIDRef story = GetFrameStoryRef(frame);
    if (const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL); model) {
        const hs::int32 total = model->TotalLength();
        if (total <= 0)
            return;
        CVyKelTagIterator runs(hs::TextRange(story, 0, total));
        // A node whose tag appears in several runs is updated and reported once per run.
        while (runs.Next())
            UpdateContent(runs.GetContentType(), runs.GetContentId(), runs.GetNode());
        return;
    }
    const KelPageItem item(frame);
    const hs::int32 type = item.GetTagObjectType();
    const hs::int32 id = item.GetTagObjectId();
    const std::wstring preview = item.GetPreviewName();
    // The preview is queued only with a type, an id and a name, whereas the node update below
    // needs just the id.
    if (type != 0 && id != 0 && !preview.empty()) {
        if (const hs::InterfacePtr<IZelContentManager> contents(QuerySessionWorkspaceInterface<IZelContentManager>());
            contents)
            contents->QueueContentFileState2(type, id, preview);
    }
    if (id != 0)
        UpdateContentNode(type, id, item.GetTagIndex());
}

// Brings the EI ids and types on page items back in line with the tags, in two passes. The first
// refreshes the type of items that store an EI id and gives each group one EI for itself and its
// members; the second, ApplyStoryTagChanges, goes by the text. The order matters: for a story's
// own frames the EI found in the text replaces what the group gave them.
void ZelTagUtils::ApplyTagChanges(const hs::UIDRef& documentRef)
{
    const KelDocument document(documentRef);
    std::vector<KelPageItem> items;
    document.GetPageItems(items, true, false, true, false);
    std::set<hs::UID> handledGroups;
    for (const KelPageItem& item : items) {
        if (const hs::int32 stored = item.GetStoredEiId(); stored != 0)
            KelPageItem(item).SetEiType(document.GetEiType(document.GetEiIdFromExtraId(stored)));
        ZiPageItem groupItem;
        // The insert doubles as the test: its second value is false for a group already seen, so a
        // group with five frames is worked through once.
        if (!item.GetParentGroup(&groupItem, true) || !handledGroups.insert(groupItem.GetUIDRef().GetUID()).second)
            continue;
        KelPageItem group(groupItem);
        std::vector<ZiPageItem> members;
        group.GetChildren(members, true);
        hs::int32 eiId = group.GetStoredEiId();
        // The group's own id counts only if its EI type is at least 100. Otherwise the first
        // member with a stored id decides: for members storing 0, 12 and 15 the whole group gets
        // 12.
        if (group.GetEiType() < 100 || eiId == 0) {
            eiId = 0;
            for (const ZiPageItem& member : members) {
                if (const hs::int32 stored = KelPageItem(member).GetStoredEiId(); stored != 0) {
                    eiId = stored;
                    break;
                }
            }
        }
        // Neither the group nor a member names an EI, so their values are left untouched.
        if (eiId == 0)
            continue;
        const hs::int32 eiType = document.GetEiType(eiId);
        group.SetEiId(eiId);
        group.SetEiType(eiType);
        for (const ZiPageItem& member : members) {
            KelPageItem frame(member);
            frame.SetEiId(eiId);
            frame.SetEiType(eiType);
        }
    }
    ApplyStoryTagChanges(document);
}

// Takes one EI per story from the tags in its text and writes its id and type to the frames that
// show the story, then to frames inside it that have no EI yet.
void ZelTagUtils::ApplyStoryTagChanges(const KelDocument& document)
{
    const hs::UIDRef documentRef = document.GetUIDRef();
    hs::IDataBase* database = documentRef.GetDataBase();
    const hs::InterfacePtr<hs::IStoryList> stories(documentRef, hs::IID_ISTORYLIST);
    if (database == nullptr || !stories)
        return;
    for (hs::int32 index = 0; index < stories->GetUserAccessibleStoryCount(); ++index) {
        const hs::UIDRef story(database, stories->GetNthUserAccessibleStoryUID(index));
        const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
        if (!model)
            return;
        hs::int32 eiId = 0;
        CVyKelTagIterator runs(hs::TextRange(story, 0, model->TotalLength()));
        // Stops at the first editorial item tag with an id other than 0. For runs of another type,
        // an EI with id 0, EI 7 and EI 9, the story gets 7 and the last run is not read.
        while (eiId == 0 && runs.Next()) {
            if (runs.GetContentType() == kSObjectTypeEditorialItem)
                eiId = runs.GetContentId();
        }
        // A story without such a tag leaves the EI of its frames as it is.
        if (eiId == 0)
            continue;
        const hs::int32 eiType = document.GetEiType(eiId);
        const auto give = [&](const hs::UIDRef& frame) {
            KelPageItem item(frame);
            item.SetEiId(eiId);
            item.SetEiType(eiType);
        };
        if (const hs::InterfacePtr<hs::IFrameList> frames(story, hs::IID_IFRAMELIST); frames) {
            for (hs::int32 n = 0; n < frames->GetFrameCount(); ++n) {
                const hs::InterfacePtr<hs::IPMUnknown> column(hs::UIDRef(database, frames->GetNthFrameUID(n)),
                                                              hs::IID_IHIERARCHY);
                // The frame list holds text columns, while the EI belongs to the frame around
                // them, so each column is traced to its frame. A result without a database means
                // that no frame was found.
                if (const hs::UIDRef frame = GetFrameOfTextColumn(column.get(), 1); frame.GetDataBase() != nullptr)
                    give(frame);
            }
        }
        hs::UIDList cellFrames(database);
        CollectStoryFrames(story, cellFrames, 1, 1, 1, 0);
        for (hs::int32 n = 0; n < cellFrames.Length(); ++n) {
            const hs::UIDRef frame = cellFrames.GetRef(n);
            // A frame inside the story may belong to an EI of its own, so it gets the story's EI
            // only when it stores none, unlike the story's own frames above.
            if (KelPageItem(frame).GetStoredEiId() == 0)
                give(frame);
        }
    }
}
