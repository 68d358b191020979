/*
 * Brings new XML content into the frames of an EI in an open document and copies content between
 * EIs. An update maps the old node ids to the new ones, replaces the stored content, empties the
 * tagged text runs while noting where each node stood, and then walks the new XML to write each
 * node at its noted place or beside a similar node. Those notes are members that BeginUpdate
 * clears, so updates on one object must not overlap and the steps must keep their order. UpdateEis
 * also follows insertion points to further EIs. DuplicateEiContent and GetBoxOverflowInfo work
 * without the notes.
 */
#include "InDesignModel/ContentManager/ZelEIContentManager.h"

#include "InDesignModel/ContentManager/KelXMLContentReference.h"
#include "InDesignModel/ContentManager/XmlErrorsAsVyException.h"
#include "InDesignModel/ContentManager/ZelContentUpdater.h"
#include "InDesignModel/ContentManager/ZelEiFrameOperations.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "common/VyConversions.h"
#include "common/SCErrorTypes.h"
#include "common/VyException.h"
#include "common/VySoapException.h"
#include "common/VyTranslations.h"
#include "common/VyXMLChConv.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/KelContentUpdater.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTagFrames.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZelDBObserverLocker.h"
#include "commonZi/ZelMergingScope.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonclient/Content/GetNodeId.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/base/UIDList.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ErrorUtils.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/IFrameList.h"
#include "host/text/IFrameListComposer.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextUtils.h"
#include "host/text/TextRange.h"
#include "session/detail/SessionWorkspace.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <optional>
#include <typeinfo>

HS_REGISTER_IMPLEMENTATION(ZelEIContentManager, kZelEIContentManagerImpl);

namespace
{

using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;
using XERCES_CPP_NAMESPACE::DOMProcessingInstruction;

// This mode selects ZelContentUpdater. Any other mode gets KelContentUpdater, unless an updater
// factory is set.
constexpr std::int32_t kZelContentUpdaterMode = 10;

std::wstring NodeName(const DOMNode& node)
{
    return VyXMLChConv(node.getNodeName()).GetWideText();
}

// An attribute that is not there reads as empty text, so callers cannot tell it from one with an
// empty value.
std::wstring AttributeText(const DOMElement& element, const char16_t* name)
{
    const XMLCh* value = element.getAttribute(name);
    return value != nullptr ? VyXMLChConv(value).GetWideText() : std::wstring();
}

// Returns a plain pointer, which GetEiContentReference puts straight into an InterfacePtr.
IZelContentManager* QueryContents()
{
    return QuerySessionWorkspaceInterface<IZelContentManager>();
}

// The session's content of the EI with one reference for the holder; empty without a manager.
KelXMLContentReference GetEiContentReference(std::int32_t eiId, bool useCache, bool reload)
{
    const hs::InterfacePtr<IZelContentManager> contents(QueryContents());
    return KelXMLContentReference(contents ? contents->GetContent(kSObjectTypeEditorialItem, eiId, useCache, reload)
                                           : nullptr);
}

// The EI an insertion-point instruction names: data "1:<id>"; empty for anything else.
std::optional<std::int32_t> InsPointEiId(const DOMProcessingInstruction& instruction)
{
    // "1:245" gives 245. "2:245" has the wrong kind and "245" has one part, so both give nothing.
    // Text that the parser rejects with std::bad_cast gives nothing either, and the instruction is
    // then ignored.
    if (VyXMLChConv(instruction.getTarget()).GetWideText() != L"ZelINSPOINT")
        return std::nullopt;
    const XMLCh* data = instruction.getData();
    const std::vector<std::wstring> parts =
        SplitString(data != nullptr ? VyXMLChConv(data).GetWideText() : std::wstring(), L":", true);
    try {
        if (parts.size() < 2 || ParseIntForLocale(parts[0], "C") != 1)
            return std::nullopt;
        return ParseIntForLocale(parts[1], "C");
    } catch (const std::bad_cast&) {
        return std::nullopt;
    }
}

// The insertion-point instructions under the node, in document order.
void CollectInsPointInstructions(DOMNode* node, std::vector<std::pair<DOMProcessingInstruction*, std::int32_t>>& found)
{
    for (DOMNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getNodeType() == DOMNode::PROCESSING_INSTRUCTION_NODE) {
            auto* instruction = static_cast<DOMProcessingInstruction*>(child);
            // Other processing instructions, and insertion points whose data cannot be read, are
            // passed over.
            if (const std::optional<std::int32_t> eiId = InsPointEiId(*instruction))
                found.emplace_back(instruction, *eiId);
        } else if (child->getNodeType() == DOMNode::ELEMENT_NODE) {
            CollectInsPointInstructions(child, found);
        }
    }
}

// The pointers lead into the content's DOM tree, so the list must not be used once that tree has
// been replaced.
std::vector<std::pair<DOMProcessingInstruction*, std::int32_t>> InsPointInstructions(const KelXMLContent& content)
{
    std::vector<std::pair<DOMProcessingInstruction*, std::int32_t>> found;
    if (content.GetDocument() != nullptr && content.GetDocument()->getDocumentElement() != nullptr)
        CollectInsPointInstructions(content.GetDocument()->getDocumentElement(), found);
    return found;
}

// Writes the form that InsPointEiId reads: 245 becomes "1:245".
void SetInsPointEiId(DOMProcessingInstruction& instruction, std::int32_t eiId)
{
    instruction.setData(VyXMLChConv(L"1:" + std::to_wstring(eiId)).GetXMLCh());
}

// Deletes the items with the host's delete command.
void DeleteItems(const hs::UIDList& items)
{
    // With nothing to delete, no command is created.
    if (items.IsEmpty())
        return;
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kDeleteCmdBoss));
    if (!command)
        return;
    command->SetItemList(items);
    hs::CmdUtils::ProcessCommand(command);
}

// The outcome of one text delete: done, no command to run, or a command that failed.
enum class DeleteOutcome { kDone, kNoCommand, kFailed };

// A command that could not be created is told apart from one that failed, because ClearTaggedRuns
// passes over the run in the first case and gives up the story in the second.
DeleteOutcome DeleteText(hs::ITextModelCmds& commands, std::int32_t start, std::int32_t length)
{
    const hs::InterfacePtr<hs::ICommand> command(commands.DeleteCmd(start, length));
    if (!command)
        return DeleteOutcome::kNoCommand;
    return hs::CmdUtils::ProcessCommand(command) == hs::kSuccess ? DeleteOutcome::kDone : DeleteOutcome::kFailed;
}

// The owned items anchored in [start, start + length) of the story, in text order.
std::vector<hs::ITextUtils::OwnedItemInfo> OwnedItems(const hs::ITextModel& model, std::int32_t start,
                                                      std::int32_t length)
{
    const hs::InterfacePtr<hs::ITextUtils> utils(hs::UtilsBoss::QueryUtils<hs::ITextUtils>());
    if (!utils || length <= 0)
        return {};
    return utils->CollectOwnedItems(&model, start, length);
}

// Takes the tag off the iterator's current run (its kept inline frames). A refused removal leaves
// no host error pending, so that the commands of the rest of the update still run.
void UntagCurrentRun(CVyKelTagIterator& runs)
{
    // Only an error raised by this very removal is cleared. One that was already pending stays, so
    // a real failure is not hidden.
    const hs::ErrorCode before = hs::ErrorUtils::PMGetGlobalErrorCode();
    if (!runs.RemoveCurrentTag() && before == hs::kSuccess)
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
}

// The table model and grid id of the text cell whose thread holds the index; both left as they are
// outside cells.
void CellHolding(const hs::ITextModel& model, std::int32_t index, hs::UID& table, hs::int32& grid)
{
    // The thread's owner is either the table model itself or a table frame that leads to it. The
    // cells are then searched for the one whose text range holds the index.
    hs::UID owner = hs::kInvalidUID;
    hs::ClassID ownerClass = hs::kInvalidClass;
    if (!model.GetThreadAt(index, nullptr, nullptr, &owner, &ownerClass))
        return;
    hs::IDataBase* db = hs::GetDataBase(&model);
    hs::UID modelUid = hs::kInvalidUID;
    if (ownerClass == hs::kTableModelBoss) {
        modelUid = owner;
    } else if (ownerClass == hs::kTableFrameBoss) {
        const hs::InterfacePtr<hs::ITableFrame> frame(hs::UIDRef(db, owner), hs::IID_ITABLEFRAME);
        modelUid = frame ? frame->GetModelRef().GetUID() : hs::kInvalidUID;
    }
    const hs::InterfacePtr<hs::ITableModel> tableModel(hs::UIDRef(db, modelUid), hs::IID_ITABLEMODEL);
    const hs::InterfacePtr<hs::ITableCellThreads> threads(hs::UIDRef(db, modelUid), hs::IID_ITABLECELLTHREADS);
    if (!tableModel || !threads)
        return;
    for (const hs::GridAddress& address : tableModel->GetCells()) {
        const hs::int32 id = tableModel->GetGridID(address);
        hs::int32 start = 0;
        hs::int32 length = 0;
        // The range is half open: a cell that starts at 10 with length 4 holds the indexes 10 to
        // 13.
        if (threads->GetCellTextRange(id, &start, &length) && index >= start && index < start + length) {
            table = modelUid;
            grid = id;
            return;
        }
    }
}

// Releases a DOM document that was not handed on.
struct DomDocumentRelease {
    // Xerces documents are given up through release(), so the default deleter of unique_ptr would
    // be wrong here.
    void operator()(XERCES_CPP_NAMESPACE::DOMDocument* document) const { document->release(); }
};

// Gives the content handed in what the EI's stored content says about the same nodes and the handed
// content leaves out (an editor file's entry has the root "CONTENT" and no "nodeType"): the stored
// root's name and the attributes the handed root lacks; and to each element without "nodeType" the
// "nodeType" of the stored element of the same name and node id. Without it no node would match by
// name and the nodes' kinds would be lost for the next writers of the content.
void TakeOverStoredNodeNames(const KelXMLContent& stored, XERCES_CPP_NAMESPACE::DOMDocument& handed)
{
    using XERCES_CPP_NAMESPACE::DOMNamedNodeMap;
    using XERCES_CPP_NAMESPACE::XMLString;
    const XERCES_CPP_NAMESPACE::DOMDocument* storedDocument = stored.GetDocument();
    const DOMElement* storedRoot = storedDocument != nullptr ? storedDocument->getDocumentElement() : nullptr;
    DOMElement* root = handed.getDocumentElement();
    if (storedRoot == nullptr || root == nullptr)
        return;
    if (!XMLString::equals(root->getTagName(), storedRoot->getTagName())) {
        // renameNode may return a new element in place of the one passed, so root is taken from
        // its result before attributes are set on it.
        root = static_cast<DOMElement*>(handed.renameNode(root, nullptr, storedRoot->getTagName()));
        const DOMNamedNodeMap* attributes = storedRoot->getAttributes();
        for (XMLSize_t i = 0; attributes != nullptr && i < attributes->getLength(); ++i) {
            const DOMNode* attribute = attributes->item(i);
            // An attribute the handed root already has keeps its own value.
            if (!root->hasAttribute(attribute->getNodeName()))
                root->setAttribute(attribute->getNodeName(), attribute->getNodeValue());
        }
    }
    // The list is live and includes the root. The loop only sets attributes, so the list does not
    // change under it.
    const XERCES_CPP_NAMESPACE::DOMNodeList* elements = handed.getElementsByTagName(u"*");
    for (XMLSize_t i = 0; elements != nullptr && i < elements->getLength(); ++i) {
        auto* element = static_cast<DOMElement*>(elements->item(i));
        // A kind that was handed in is kept. An element without a node id cannot be matched with a
        // stored one.
        if (element->hasAttribute(u"nodeType") || !element->hasAttribute(u"nodeid"))
            continue;
        const int id = GetNodeId(*element);
        const DOMElement* counterpart = id != 0 ? stored.FindNodeById(id) : nullptr;
        // The id alone is not enough. If the stored node with this id has another name, its kind
        // is not taken over.
        if (counterpart != nullptr && counterpart->hasAttribute(u"nodeType") &&
            XMLString::equals(counterpart->getTagName(), element->getTagName()))
            element->setAttribute(u"nodeType", counterpart->getAttribute(u"nodeType"));
    }
}

// "Doc Id: n", translated; the untranslated form when the translation is no valid format.
std::wstring DocIdText(std::int32_t documentId)
{
    try {
        // fmt::runtime turns off the compile-time check, as the translation is known only at run
        // time. A bad format then shows up as the exception caught below.
        return fmt::format(fmt::runtime(Translate(L"Doc Id: {:d}")), documentId);
    } catch (const fmt::format_error&) {
        return fmt::format(L"Doc Id: {:d}", documentId);
    }
}

}  // namespace

ZelEIContentManager::ZelEIContentManager(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

ZelEIContentManager::~ZelEIContentManager() = default;

// --- Small operations -----------------------------------------------------------------------

void ZelEIContentManager::RemoveEiNodes(hs::int32 eiId, const std::set<hs::int32>& nodeIds)
{
    // Works on the cached content. An EI without content is left alone, without an error.
    const KelXMLContentReference content = GetEiContentReference(eiId, true, false);
    if (content)
        content->RemoveNodes(nodeIds);
}

// Detach hands the held reference to the caller, who has to give it back. The result is null when
// there is no content.
KelXMLContent* ZelEIContentManager::GetEiContent(hs::int32 eiId)
{
    return GetEiContentReference(eiId, true, false).Detach();
}

// These values reach just the ZelContentUpdater that RunUpdater creates, so they must be set
// before an update starts. BeginUpdate does not clear them, and they hold until the next call.
void ZelEIContentManager::SetContext(bool placePreviews, const std::wstring& archivePath,
                                     const std::wstring& previewFolder)
{
    placePreviews_ = placePreviews;
    archivePath_ = archivePath;
    previewFolder_ = previewFolder;
}

// The updater calls this through the listener that RunUpdater adds. Noting the frame lets later
// nodes of the same name find it as a twin. It can overwrite an entry while PlaceNode is at work,
// which is why PlaceNode copies entries first.
void ZelEIContentManager::NodePlaced(const hs::UIDRef& frame, std::int32_t nodeId)
{
    if (nodeId != 0)
        placements_[nodeId] = Placement{frame, hs::kInvalidUID, false};
}

// --- The updates ----------------------------------------------------------------------------

bool ZelEIContentManager::UpdateEiFromContent(hs::int32 documentId, XERCES_CPP_NAMESPACE::DOMDocument* content,
                                              hs::int32 mode, hs::int32 eiId, hs::int32 contentValue)
{
    return WithXmlErrorsAsVyException([&] { return UpdateFromContent(documentId, content, mode, eiId, contentValue); });
}

bool ZelEIContentManager::UpdateEis(hs::int32 documentId, hs::int32 sourceEiId, hs::int32 mode, hs::int32 targetEiId)
{
    return WithXmlErrorsAsVyException([&] { return UpdatePairs(documentId, sourceEiId, mode, targetEiId); });
}

bool ZelEIContentManager::UpdateFromContent(hs::int32 documentId, XERCES_CPP_NAMESPACE::DOMDocument* content,
                                            hs::int32 mode, hs::int32 eiId, hs::int32 contentValue)
{
    // Takes ownership at once, so that the document is released on the early returns and
    // exceptions up to the point where fresh receives it.
    std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument, DomDocumentRelease> newDocument(content);
    const ZelDBObserverLocker observerLock;
    const KelDocument document = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
    if (!document.IsValid())
        return false;
    // Tested before content or frames are changed.
    ThrowWhenLocked(document, eiId);

    const KelXMLContentReference old = GetEiContentReference(eiId, true, true);
    const KelXMLContentReference fresh(new KelXMLContent(kSObjectTypeEditorialItem, eiId, contentValue));
    fresh->SetDocument(newDocument.release());
    if (!old)
        return false;
    if (fresh->GetDocument() != nullptr)
        TakeOverStoredNodeNames(*old.get(), *fresh->GetDocument());

    // Must come before matchedIds_ is filled, because it clears that set.
    BeginUpdate(eiId, mode);
    NodeMap nodeMap;
    // The map leads from old node ids to new ones. It is made before ReplaceContent, while both
    // versions exist, and the frames' tags still carry the old ids.
    old->MapNodeIds(*fresh.get(), nodeMap);
    for (const auto& [oldId, newId] : nodeMap)
        matchedIds_.insert(newId);
    // From here on old holds the new content, and the steps below read the new nodes from it.
    old->ReplaceContent(*fresh.get());
    // With false, graphic frames whose node is gone stay on the page; UpdatePair passes true and
    // has them deleted. This path also keeps frames whose story has become empty.
    UpdateEiFromXML(document, eiId, *old.get(), nodeMap, false);
    RunUpdater(document, *old.get());
    DeleteUnusedInlines();
    return true;
}

bool ZelEIContentManager::UpdatePairs(hs::int32 documentId, hs::int32 sourceEiId, hs::int32 mode,
                                      hs::int32 targetEiId)
{
    const ZelDBObserverLocker observerLock;
    const KelDocument document = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
    if (!document.IsValid())
        return false;
    // The work goes in passes. Pairs that a pass adds for duplicated EIs are collected in next and
    // handled in the following pass.
    std::vector<std::pair<std::int32_t, std::int32_t>> work = {{sourceEiId, targetEiId}};
    bool result = false;
    // The passes end because EIs made by duplication start without insertion points.
    while (!work.empty()) {
        std::vector<std::pair<std::int32_t, std::int32_t>> next;
        // UpdatePair stands on the left of the or, so it runs for each pair even after an earlier
        // one has succeeded. One updated pair makes the result true.
        for (const auto& [source, target] : work)
            result = UpdatePair(document, source, target, mode, next) || result;
        work = std::move(next);
    }
    return result;
}

// Updates the target EI from the source EI's content. Insertion points are settled first, since
// that rewrites the ids in the fresh content before it replaces the target's. Frames are then
// emptied and filled, and what is left empty or unclaimed is deleted.
bool ZelEIContentManager::UpdatePair(const KelDocument& document, std::int32_t sourceEiId, std::int32_t targetEiId,
                                     std::int32_t mode, std::vector<std::pair<std::int32_t, std::int32_t>>& nextList)
{
    ThrowWhenLocked(document, targetEiId);
    // The source is fetched past the cache, while the target is the cached content, which this
    // update changes in place.
    const KelXMLContentReference fresh = GetEiContentReference(sourceEiId, false, true);
    const KelXMLContentReference cached = GetEiContentReference(targetEiId, true, false);
    if (!fresh || !cached)
        return false;

    std::vector<InsPoint> points = CollectInsPoints(*cached.get(), document);
    ReconcileInsPoints(*fresh.get(), points, nextList, document);
    // A point that no instruction of the new content claimed has lost its place, so the frames of
    // its EI are deleted.
    for (const InsPoint& point : points)
        if (!point.claimed)
            DeleteEiFrames(document.GetUIDRef(), point.eiId);

    BeginUpdate(targetEiId, mode);
    NodeMap nodeMap;
    cached->MapNodeIds(*fresh.get(), nodeMap);
    for (const auto& [oldId, newId] : nodeMap)
        matchedIds_.insert(newId);
    cached->ReplaceContent(*fresh.get());
    UpdateEiFromXML(document, targetEiId, *cached.get(), nodeMap, true);
    RunUpdater(document, *cached.get());
    // Runs after the walk, since a story that was emptied may have been filled again by then.
    DeleteEmptiedFrames();
    DeleteUnusedInlines();
    cached->SetModified(true);
    return true;
}

// Clears what the previous update noted. Placements name frames, stories and node ids, and places_
// holds element addresses, so entries from an earlier run would send nodes to wrong places.
void ZelEIContentManager::BeginUpdate(std::int32_t eiId, std::int32_t mode)
{
    eiId_ = eiId;
    mode_ = mode;
    placements_.clear();
    twinPlacements_.clear();
    places_.clear();
    duplicationLevels_.clear();
    matchedIds_.clear();
    storyInlines_.clear();
}

// One locked frame is enough to refuse the whole EI.
void ZelEIContentManager::ThrowWhenLocked(const KelDocument& document, std::int32_t eiId)
{
    std::vector<KelPageItem> frames;
    document.GetEiFrames({eiId}, frames, true, true);
    for (const KelPageItem& frame : frames)
        if (frame.IsEditLocked())
            ThrowVyException(VyException(Translate(L"Content locked")));
}

// --- Insertion points between EIs -------------------------------------------------------------

std::vector<ZelEIContentManager::InsPoint> ZelEIContentManager::CollectInsPoints(const KelXMLContent& content,
                                                                                 const KelDocument& document) const
{
    // Keeps the document order, on which the pairing in ReconcileInsPoints depends. The points
    // start unclaimed.
    std::vector<InsPoint> points;
    for (const auto& [instruction, eiId] : InsPointInstructions(content))
        points.push_back(InsPoint{eiId, document.GetEiType(eiId), false});
    return points;
}

void ZelEIContentManager::ReconcileInsPoints(const KelXMLContent& fresh, std::vector<InsPoint>& points,
                                             std::vector<std::pair<std::int32_t, std::int32_t>>& nextList,
                                             const KelDocument& document) const
{
    // Instructions are paired with points of the same EI type, in order. With points 11 and 12,
    // and new instructions naming 21, 22 and 23, all of one type, 21 becomes 11 and 22 becomes 12.
    // For 23, EI 12 is duplicated and the copy's id is written. A type without points leaves the
    // instruction as it was.
    for (const auto& [instruction, namedEiId] : InsPointInstructions(fresh)) {
        const std::int32_t type = document.GetEiType(namedEiId);
        InsPoint* unclaimed = nullptr;
        InsPoint* lastOfType = nullptr;
        for (InsPoint& point : points) {
            if (point.eiType != type)
                continue;
            // The loop runs to the end because the last point of the type, claimed or not, is the
            // one to duplicate when no free one is left.
            lastOfType = &point;
            if (unclaimed == nullptr && !point.claimed)
                unclaimed = &point;
        }
        if (unclaimed != nullptr) {
            unclaimed->claimed = true;
            SetInsPointEiId(*instruction, unclaimed->eiId);
        } else if (lastOfType != nullptr) {
            // A duplication that made no EI leaves the instruction as it was.
            const std::int32_t copy = DuplicateEiFrames(document.GetUIDRef(), lastOfType->eiId);
            if (copy == 0)
                continue;
            SetInsPointEiId(*instruction, copy);
            // The copy has the frames of another EI, so it is queued to receive the content of the
            // EI the instruction named.
            nextList.emplace_back(namedEiId, copy);
        }
    }
}

// --- Emptying the EI's frames -----------------------------------------------------------------

void ZelEIContentManager::UpdateEiFromXML(const KelDocument& document, std::int32_t eiId,
                                          const KelXMLContent& content, const NodeMap& nodeMap, bool deleteUnmatched)
{
    // Empties the EI's text stories and notes in placements_ where the nodes of the new content
    // go. The content passed in is already the new one, while the tags on the frames still name
    // old node ids.
    std::vector<KelPageItem> frames;
    document.GetEiFrames({eiId}, frames, true, true);
    if (std::any_of(frames.begin(), frames.end(), [](const KelPageItem& frame) { return frame.IsEditLocked(); }))
        ThrowVyException(VyException(Translate(L"Content locked")));
    // Threaded frames share a story, so the story is cleared with the first of its frames and
    // passed over for the others.
    std::set<hs::UID> stories;
    for (const KelPageItem& frame : frames) {
        if (frame.IsTextFrame()) {
            const hs::UIDRef story = GetFrameStoryRef(frame.GetUIDRef());
            if (!story.IsNull() && stories.insert(story.GetUID()).second)
                ClearTaggedRuns(story, nodeMap);
            continue;
        }
        if (!frame.IsGraphicFrame())
            continue;
        // The frame's tag index is the old node id, and the map leads from it to the node in the
        // new content.
        const auto match = nodeMap.find(frame.GetTagIndex());
        const DOMElement* element = match != nodeMap.end() ? content.FindNodeById(match->second) : nullptr;
        if (element == nullptr) {
            if (deleteUnmatched) {
                hs::UIDList item(frame.GetUIDRef().GetDataBase());
                item.Append(frame.GetUIDRef().GetUID());
                DeleteItems(item);
            }
            continue;
        }
        bool hasGraphic = false;
        // Only direct children are looked at, and the first GRAPHIC ends the search.
        for (const DOMElement* child = element->getFirstElementChild(); child != nullptr && !hasGraphic;
             child = child->getNextElementSibling())
            hasGraphic = NodeName(*child) == L"GRAPHIC";
        // Without a GRAPHIC child the id stays 0 and the frame is not noted, so its picture is
        // left as it is.
        const std::int32_t id = hasGraphic ? GetNodeId(*element) : 0;
        // An inline frame is noted with an empty target. PlaceNode then finds an entry for the
        // node and does not take it for a new one, but places no image either.
        if (id != 0)
            placements_[id] = Placement{frame.IsInline() ? hs::UIDRef() : frame.GetUIDRef(), hs::kInvalidUID, false};
    }
}

// Empties the tagged runs of a story but keeps their inline frames, and notes for each matched
// node the story, paragraph style and table cell it stood in. Returns false when the model or the
// commands are not available or a delete fails.
bool ZelEIContentManager::ClearTaggedRuns(const hs::UIDRef& story, const NodeMap& nodeMap)
{
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    if (!model)
        return false;
    const hs::InterfacePtr<hs::IAttributeStrand> paragraphs(
        static_cast<hs::IAttributeStrand*>(model->QueryStrand(hs::kParaAttrStrandBoss, hs::IID_IATTRIBUTESTRAND)));
    CVyKelTagIterator runs(hs::TextRange(story, 0, model->TotalLength()));
    const ZelMergingScope merging;
    std::set<hs::uint32> kept;
    bool failed = false;
    bool visited = false;
    while (!failed && runs.Next()) {
        visited = true;
        const hs::RangeData range = runs.GetRange();
        const std::int32_t start = range.Start();
        // The final character of the run's text thread is never touched, and a run going on into
        // the cells of its table is emptied in its own thread only: the table goes with its anchor.
        // The story shrinks as runs are emptied.
        std::int32_t end = std::min(range.End(), model->TotalLength() - 1);
        // A run from 20 to 60 in a thread that starts at 20 with length 30 is cut to end at 49, so
        // the character at 49, the last of the thread, stays.
        if (hs::int32 threadStart = 0, threadLength = 0; model->GetThreadAt(start, &threadStart, &threadLength))
            end = std::min(end, threadStart + threadLength - 1);
        // Read before the text goes, because it becomes the default paragraph style when the node
        // is written again.
        const hs::UID style = paragraphs ? paragraphs->GetStyleUID(start) : hs::kInvalidUID;
        // The run of a node with no counterpart is emptied as well, but leaves no placement.
        if (const auto match = nodeMap.find(runs.GetNode()); match != nodeMap.end()) {
            // Value 4 of the tag tells apart nodes that share an id. 0 goes to placements_, and
            // higher places go to twinPlacements_ under id and place.
            const std::int32_t place = runs.GetTag() ? runs.GetTag()->GetValue4() : 0;
            Placement placement{story, style, true};
            // Looked up now, while the run's start still lies in its original text.
            CellHolding(*model, start, placement.cellTable, placement.cellGrid);
            if (place > 0)
                twinPlacements_[{match->second, place}] = placement;
            else
                placements_[match->second] = placement;
        }

        const hs::InterfacePtr<hs::ITextModelCmds> commands(model, hs::IID_ITEXTMODELCMDS);
        if (!commands) {
            failed = true;
            break;
        }
        std::int32_t keptHere = 0;
        const auto items = OwnedItems(*model, start, end - start);
        // Works from the back, so the positions of the items still to come stay valid. In a run
        // from 10 to 30 with inlines at 15 and 22, it deletes 7 characters from 23, then 6 from
        // 16. The 5 from 10 go after the loop, and two characters remain.
        for (auto item = items.rbegin(); item != items.rend() && !failed; ++item) {
            // Owned items of other classes are not kept and go with the text around them.
            if (item->itemClass != hs::kInlineBoss)
                continue;
            if (item->position + 1 < end &&
                DeleteText(*commands, item->position + 1, end - item->position - 1) != DeleteOutcome::kDone) {
                failed = true;
                break;
            }
            kept.insert(item->uid);
            ++keptHere;
            end = item->position;
        }
        if (failed)
            break;
        // Nothing is left to delete if the run was empty or began with a kept inline.
        if (start < end) {
            const DeleteOutcome outcome = DeleteText(*commands, start, end - start);
            if (outcome == DeleteOutcome::kFailed) {
                failed = true;
                break;
            }
            // The run was not shortened, so it must not be resized or untagged.
            if (outcome == DeleteOutcome::kNoCommand)
                continue;
        }
        // Tells the iterator how long the run is now, one character for each kept inline, since
        // the story has shrunk under it.
        runs.ResizeCurrent(keptHere);
        if (keptHere > 0)
            UntagCurrentRun(runs);
    }
    // Noted even after a failure, so that the clean-up still knows the inlines kept so far. A
    // story without tagged runs gets no entry, and DeleteEmptiedFrames therefore leaves its frames
    // alone.
    if (visited)
        storyInlines_[story.GetUID()] = StoryInlines{story, kept};
    return !failed;
}

// --- Writing the new content ------------------------------------------------------------------

void ZelEIContentManager::RunUpdater(const KelDocument& document, const KelXMLContent& content)
{
    // The updater of an earlier run is dropped first. The new one is made by the factory if there
    // is one, and otherwise by the mode.
    updater_.reset();
    const hs::InterfacePtr<hs::IDocument> host(document.GetUIDRef(), hs::IID_IDOCUMENT);
    if (updaterFactory_) {
        updater_ = updaterFactory_(mode_, host.get());
    } else if (mode_ == kZelContentUpdaterMode) {
        auto updater = std::make_unique<ZelContentUpdater>(host.get());
        updater->SetContext(placePreviews_, archivePath_, previewFolder_);
        updater_ = std::move(updater);
    } else {
        updater_ = std::make_unique<KelContentUpdater>(host.get());
    }
    if (!updater_ || content.GetDocument() == nullptr || content.GetDocument()->getDocumentElement() == nullptr)
        return;
    // Takes the listener off again when the walk ends, also through an exception. The updater is a
    // member and lives on after this function.
    struct ListenerScope {
        ZelBaseContentUpdater& updater;
        ZelBaseContentUpdater::Listener* listener;
        ~ListenerScope() { updater.RemoveListener(listener); }
    };
    updater_->AddListener(this);
    const ListenerScope listening{*updater_, this};
    // Nodes that share a node id are told apart by their place among them.
    std::map<std::int32_t, std::int32_t> seen;
    const XERCES_CPP_NAMESPACE::DOMNodeList* all = content.GetDocument()->getElementsByTagName(u"*");
    for (XMLSize_t i = 0; all != nullptr && i < all->getLength(); ++i) {
        const auto* element = static_cast<const DOMElement*>(all->item(i));
        // Three elements with id 5 get the places 0, 1 and 2. Place 0 is not stored, as PlaceOf
        // gives 0 for an element without an entry. The numbers correspond to value 4 of the tags
        // read in ClearTaggedRuns.
        if (const std::int32_t id = GetNodeId(*element); id != 0) {
            if (const std::int32_t place = seen[id]++; place > 0)
                places_[element] = place;
        }
    }
    Walk(*content.GetDocument()->getDocumentElement());
}

// Handles a node before its children, so a parent's placement exists when the children look for a
// twin. GRAPHIC and math elements are not entered; they belong to the node around them.
void ZelEIContentManager::Walk(const DOMElement& element)
{
    const std::wstring name = NodeName(element);
    if (name == L"GRAPHIC" || name == L"math")
        return;
    const std::int32_t id = GetNodeId(element);
    // A new node, one with no counterpart in the old content, opens a level if it asks for its
    // geometry to be duplicated. Nodes beneath it then share the story copies made on that level.
    const bool opensLevel = AttributeText(element, u"duplicateGeom") == L"true" && id != 0 && !matchedIds_.contains(id);
    if (opensLevel)
        duplicationLevels_.emplace_back();
    // Closes the level when the node is done, also when an exception leaves the function, so that
    // the node's siblings do not write into its copies.
    struct LevelScope {
        std::deque<DuplicationLevel>& levels;
        bool open;
        ~LevelScope()
        {
            if (open)
                levels.pop_back();
        }
    };
    const LevelScope level{duplicationLevels_, opensLevel};

    // A text node whose text went empty keeps its place too, to be filled by a later version.
    const std::wstring kind = AttributeText(element, u"nodeType");
    // Used in the next condition only. PlaceNode may change the maps, so the pointer must not be
    // relied on after it.
    const Placement* placement = FindPlacement(element);
    if (HasPlaceableContent(element) || ((kind == L"text" || kind == L"table") && placement != nullptr && placement->text))
        PlaceNode(element);
    const std::wstring& nodeType = kind;
    // Manual and external nodes are updated only if they were in the old content too.
    if ((nodeType == L"manual" || nodeType == L"external") && id != 0 && matchedIds_.contains(id))
        updater_->UpdateManualNode(&element, id, kSObjectTypeEditorialItem, eiId_);
    for (const DOMElement* child = element.getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling())
        Walk(*child);
}

// Tells whether the element itself has something to place. Text inside plain markup counts, but
// text inside a child with its own node id does not, as the walk places that child separately.
bool ZelEIContentManager::HasPlaceableContent(const DOMElement& element)
{
    for (const DOMNode* child = element.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        // The text is not examined, so a text node of blanks counts as well.
        if (child->getNodeType() == DOMNode::TEXT_NODE || child->getNodeType() == DOMNode::CDATA_SECTION_NODE)
            return true;
        if (child->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        const auto* inner = static_cast<const DOMElement*>(child);
        // A graphic marked as an assembly is not reason enough to place the node.
        if (NodeName(*child) == L"GRAPHIC" && AttributeText(*inner, u"isassembly") != L"true")
            return true;
        // Markup around text (an element that is no node of its own) holds text to write.
        if (NodeName(*child) != L"GRAPHIC" && NodeName(*child) != L"math" && NodeName(*child) != L"TABLEGRAPHIC" &&
            !inner->hasAttribute(u"nodeid") &&
            HasPlaceableContent(*inner))
            return true;
    }
    return false;
}

// Finds the place for a node in three ways: its own noted placement, the story or frame of a
// similar node that is already placed, or a copy of that story inside a duplication level. A node
// with no id, or with none of these, is not written.
void ZelEIContentManager::PlaceNode(const DOMElement& element)
{
    const std::int32_t id = GetNodeId(element);
    if (id == 0)
        return;
    if (const Placement* entry = FindPlacement(element); entry != nullptr) {
        // Copied because the updater may report a placed frame back through NodePlaced, which
        // writes to the map that entry points into.
        const Placement placement = *entry;
        // A node whose entry names no frame (an inline graphic of a story) is not placed here.
        if (placement.text)
            WriteIntoStory(element, id, placement.target, placement.style, true, &placement);
        else if (!placement.target.IsNull())
            updater_->PlaceImage(placement.target, &element, id, kSObjectTypeEditorialItem, eiId_);
        return;
    }
    const Placement* found = FindPlacedTwin(element);
    if (found == nullptr)
        return;
    // Copied for the same reason as above.
    const Placement twin = *found;
    if (!twin.text) {
        // A twin that shows in no frame (an inline graphic) has nothing to copy.
        if (twin.target.IsNull())
            return;
        // A new picture node gets a copy of its twin's frame, so the twin keeps its own.
        const hs::UIDRef copy = updater_->DuplicateFrame(twin.target);
        if (!copy.IsNull())
            updater_->PlaceImage(copy, &element, id, kSObjectTypeEditorialItem, eiId_);
        return;
    }
    // Outside a duplication level the node goes into the twin's own story and table cell.
    if (duplicationLevels_.empty()) {
        WriteIntoStory(element, id, twin.target, twin.style, true, &twin);
        return;
    }
    // A story is copied once per level. If two new nodes have twins in the same story, the first
    // makes the copy and the second is written into it.
    DuplicationLevel& level = duplicationLevels_.back();
    const auto copied = std::find_if(level.begin(), level.end(),
                                     [&](const auto& pair) { return pair.first == twin.target; });
    if (copied != level.end()) {
        // Neither the kept inlines nor the cell are passed on, since both name objects of the
        // original story and not of the copy.
        WriteIntoStory(element, id, copied->second, twin.style, false);
        return;
    }
    const hs::UIDRef copy = updater_->DuplicateStory(twin.target);
    if (copy.IsNull())
        return;
    WriteIntoStory(element, id, copy, twin.style, false);
    // Noted so that the next node on this level whose twin stands in the same story finds the
    // copy.
    duplicationLevels_.back().emplace_back(twin.target, copy);
}

// Gathers what the updater needs to write one node into a story. Without a cell the context keeps
// its default table and grid values.
void ZelEIContentManager::WriteIntoStory(const DOMElement& element, std::int32_t nodeId, const hs::UIDRef& story,
                                         hs::UID style, bool useKeptInlines, const Placement* cell)
{
    ZelBaseContentUpdater::StoryContext context;
    if (cell != nullptr) {
        context.cellTable = cell->cellTable;
        context.cellGrid = cell->cellGrid;
    }
    context.defaultParagraphStyle = style;
    context.nodeId = nodeId;
    context.objectType = kSObjectTypeEditorialItem;
    context.eiId = eiId_;
    context.place = PlaceOf(element);
    if (useKeptInlines) {
        // The updater gets the set itself and not a copy. DeleteUnusedInlines later deletes the
        // inlines still in it.
        if (const auto inlines = storyInlines_.find(story.GetUID()); inlines != storyInlines_.end())
            context.inlineSet = &inlines->second.kept;
    }
    updater_->UpdateStory(&element, story, context);
}

// A repeated node looks under its own place first and then falls back to the entry of its id: the
// third element with id 5 tries {5, 2} and then 5. The pointer leads into the maps and holds only
// until they change.
const ZelEIContentManager::Placement* ZelEIContentManager::FindPlacement(const DOMElement& element) const
{
    const std::int32_t id = GetNodeId(element);
    if (const std::int32_t place = PlaceOf(element); place > 0) {
        if (const auto twin = twinPlacements_.find({id, place}); twin != twinPlacements_.end())
            return &twin->second;
    }
    const auto entry = placements_.find(id);
    return entry != placements_.end() ? &entry->second : nullptr;
}

// Looks up by the element's address, so it works just for the tree that RunUpdater has numbered.
std::int32_t ZelEIContentManager::PlaceOf(const DOMElement& element) const
{
    const auto place = places_.find(&element);
    return place != places_.end() ? place->second : 0;
}

// Looks for a placed node whose position a new node can borrow: first the nearest earlier sibling
// of the same name, then elements of that name under ever higher ancestors whose parents have
// matching names.
const ZelEIContentManager::Placement* ZelEIContentManager::FindPlacedTwin(const DOMElement& element) const
{
    const std::wstring name = NodeName(element);
    for (const DOMElement* sibling = element.getPreviousElementSibling(); sibling != nullptr;
         sibling = sibling->getPreviousElementSibling()) {
        if (NodeName(*sibling) != name)
            continue;
        if (const Placement* placement = FindPlacement(*sibling))
            return placement;
        // Only the nearest sibling of the same name is tried. If it has no placement, the search
        // goes on through the ancestors.
        break;
    }

    const DOMNode* parent = element.getParentNode();
    if (parent == nullptr || parent->getNodeType() != DOMNode::ELEMENT_NODE)
        return nullptr;
    // Holds the names above the element, nearest first. For a P inside ITEM inside LIST it starts
    // as ITEM and becomes ITEM, LIST, so the wider the search, the more names a candidate has to
    // match.
    std::vector<std::wstring> path = {NodeName(*parent)};
    for (const DOMNode* ancestor = parent->getParentNode();
         ancestor != nullptr && ancestor->getNodeType() == DOMNode::ELEMENT_NODE; ancestor = ancestor->getParentNode()) {
        const XERCES_CPP_NAMESPACE::DOMNodeList* candidates =
            static_cast<const DOMElement*>(ancestor)->getElementsByTagName(element.getNodeName());
        // Runs from the last candidate to the first, so of several placed ones the last in
        // document order is taken. It may also stand after the element.
        for (XMLSize_t index = candidates->getLength(); index > 0; --index) {
            const auto* candidate = static_cast<const DOMElement*>(candidates->item(index - 1));
            // The names of the candidate's ancestors, nearest first, must follow the path as far as both go.
            bool qualifies = true;
            const DOMNode* up = candidate->getParentNode();
            for (std::size_t step = 0; step < path.size() && qualifies && up != nullptr &&
                                       up->getNodeType() == DOMNode::ELEMENT_NODE;
                 ++step, up = up->getParentNode())
                qualifies = NodeName(*up) == path[step];
            if (!qualifies)
                continue;
            if (const Placement* placement = FindPlacement(*candidate))
                return placement;
        }
        // Added once this ancestor has been searched, so that its name counts from the next one
        // up.
        path.push_back(NodeName(*ancestor));
    }
    return nullptr;
}

// --- Clean-up after the walk ------------------------------------------------------------------

void ZelEIContentManager::DeleteEmptiedFrames()
{
    // Only stories that had tagged runs are listed here. A length below 2 means that nothing but
    // the final character is left.
    for (const auto& [uid, inlines] : storyInlines_) {
        const hs::InterfacePtr<hs::ITextModel> model(inlines.story, hs::IID_ITEXTMODEL);
        if (!model || model->TotalLength() >= 2)
            continue;
        const hs::UIDRef first = GetStoryFirstFrame(inlines.story);
        if (first.IsNull())
            continue;
        hs::UIDList thread(first.GetDataBase());
        // The frames of a thread show the same story, so all of them are deleted together and not
        // just the first.
        ZiPageItem(first).GetThreadFrames(thread);
        DeleteItems(thread);
    }
}

void ZelEIContentManager::DeleteUnusedInlines()
{
    for (const auto& [uid, inlines] : storyInlines_) {
        // The set holds the inlines kept by ClearTaggedRuns that are still waiting for a use.
        if (inlines.kept.empty())
            continue;
        const hs::InterfacePtr<hs::ITextModel> model(inlines.story, hs::IID_ITEXTMODEL);
        if (!model)
            continue;
        const hs::InterfacePtr<hs::ITextModelCmds> commands(model, hs::IID_ITEXTMODELCMDS);
        if (!commands)
            continue;
        const auto items = OwnedItems(*model, 0, model->TotalLength());
        // Goes from the back, because each delete takes one character away and moves what follows.
        // An inline frame takes up one character of the story.
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            if (inlines.kept.contains(item->uid))
                DeleteText(*commands, item->position, 1);
    }
}

// --- Duplication and overflow ---------------------------------------------------------------

void ZelEIContentManager::GetBoxOverflowInfo(hs::int32 documentId, hs::int32 eiId, std::vector<overflow>& out)
{
    // Only tests that the EI has content at all. Without any, the function ends before it looks
    // for the document.
    const KelXMLContentReference probe = GetEiContentReference(eiId, false, false);
    if (!probe)
        return;
    const KelDocument document = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
    if (document.GetUIDRef().GetDataBase() == nullptr)
        ThrowSoapException(VySoapException(ERR_FICHERO_NO_EXISTE, DocIdText(documentId)));
    std::vector<KelPageItem> frames;
    document.GetEiFrames({eiId}, frames, true, true);
    // Holds the stories already measured, so that each is reported once.
    std::set<hs::UID> done;
    for (const KelPageItem& frame : frames) {
        // Only the last frame of a thread matters, as the story runs over where that frame ends.
        if (!frame.IsTextFrame() || !frame.IsLastFrameOfThread())
            continue;
        const hs::InterfacePtr<hs::IGraphicFrameData> graphic(frame.GetUIDRef(), hs::IID_IGRAPHICFRAMEDATA);
        const hs::UID textFrame = graphic ? graphic->GetTextContentUID() : hs::kInvalidUID;
        const hs::InterfacePtr<hs::ITextFrameColumn> column(hs::UIDRef(frame.GetUIDRef().GetDataBase(), textFrame),
                                                           hs::IID_ITEXTFRAMECOLUMN);
        if (!column || done.contains(column->GetStoryUID()))
            continue;
        const hs::UIDRef story(frame.GetUIDRef().GetDataBase(), column->GetStoryUID());
        // False means that the story's text model could not be had. The search then ends, and what
        // was found so far stays in out.
        if (!AppendOverflow(*column, story, out))
            return;
        done.insert(story.GetUID());
    }
}

// Adds one entry for each tagged run that goes on past the last character shown. A story that
// fits, or has no frame list, adds nothing and still counts as a success.
bool ZelEIContentManager::AppendOverflow(const hs::ITextFrameColumn& column, const hs::UIDRef& story,
                                         std::vector<overflow>& out)
{
    const hs::InterfacePtr<hs::IFrameList> frameList(column.QueryFrameList());
    if (!frameList)
        return true;
    // An index of -1 means that nothing is damaged. Otherwise the text is composed again first,
    // since the overset test and the column's span depend on a finished composition.
    if (frameList->GetFirstDamagedIndex() != -1) {
        if (const hs::InterfacePtr<hs::IFrameListComposer> composer(frameList.get(), hs::IID_IFRAMELISTCOMPOSER);
            composer)
            composer->RecomposeThruLastFrame();
    }
    const hs::InterfacePtr<hs::ITextUtils> textUtils(hs::UtilsBoss::QueryUtils<hs::ITextUtils>());
    if (!textUtils || !textUtils->IsOverset(frameList.get()))
        return true;
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    if (!model)
        return false;
    const hs::int32 last = model->TotalLength() - 1;
    // The index of the last character the column shows: a start of 60 and a span of 20 give 79.
    const hs::int32 lastShown = column.TextStart() + column.TextSpan() - 1;
    if (lastShown >= last)
        return true;
    CVyKelTagIterator runs(hs::TextRange(story, lastShown + 1, last));
    while (runs.Next()) {
        const hs::int32 end = runs.GetRange().End();
        // The amount is measured from the last shown character to the end of the run, not from the
        // run's own start. With 79 as the last shown, runs ending at 90 and 95 report 11 and 16.
        if (end > lastShown)
            out.push_back({runs.GetNode(), runs.GetNode(), end - lastShown});
    }
    return true;
}

// Copies the source EI's nodes into the target EI's cached content under new node ids, then sets
// and tags the given frames for the target. If either EI has no content document, neither content
// nor frames are changed.
void ZelEIContentManager::DuplicateEiContent(hs::int32 sourceEiId, hs::int32 targetEiId, const hs::UIDList& frames,
                                             std::set<hs::int32>& copiedNodeIds)
{
    const KelXMLContentReference source = GetEiContentReference(sourceEiId, false, true);
    const KelXMLContentReference target = GetEiContentReference(targetEiId, true, false);
    if (!source || !target || source->GetDocument() == nullptr || target->GetDocument() == nullptr)
        return;
    hs::IDataBase* database = frames.GetDataBase();
    // The database's root is taken as the document. A list without a database gives a document
    // with an empty reference.
    const KelDocument document(database != nullptr ? hs::UIDRef(database, database->GetRootUID()) : hs::UIDRef());
    target->AddDocumentId(document.GetDocumentId());
    target->SetModified(true);
    const std::int32_t storedId = KelDocument::GetExtraEiIdInOpenDocuments(targetEiId, kPageDocumentType);
    // Filled by CopyNodes with old and new ids, and handed to TagFrames so that the frames' tags
    // can follow the new numbers.
    NodeMap renumbered;
    WithXmlErrorsAsVyException([&] {
        CopyNodes(*source->GetDocument()->getDocumentElement(), *target.get(),
                  *target->GetDocument()->getDocumentElement(), renumbered, copiedNodeIds);
    });
    SetFramesEi(frames, targetEiId, GetServerEiType(targetEiId), storedId);
    TagFrames(frames, storedId, kSObjectTypeEditorialItem, &renumbered);
}

// Merges the source's children into the target. A child that only groups others is joined with the
// target's element of the same name, and the copying goes on inside it. A child with content of
// its own, or without such an element, is copied whole.
void ZelEIContentManager::CopyNodes(const DOMElement& sourceParent, KelXMLContent& target, DOMElement& targetParent,
                                    std::map<int, int>& renumbered, std::set<hs::int32>& copied)
{
    for (const DOMElement* child = sourceParent.getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        DOMElement* counterpart = nullptr;
        // A child marked with duplicateNode set to true is copied even if it only groups others,
        // so the target then has two of that name.
        if (!HasPlaceableContent(*child) && AttributeText(*child, u"duplicateNode") != L"true") {
            for (DOMElement* candidate = targetParent.getFirstElementChild(); candidate != nullptr;
                 candidate = candidate->getNextElementSibling()) {
                if (XERCES_CPP_NAMESPACE::XMLString::equals(candidate->getTagName(), child->getTagName())) {
                    counterpart = candidate;
                    // The first child of that name is taken, and later ones of the same name are
                    // not considered.
                    break;
                }
            }
        }
        if (counterpart != nullptr) {
            CopyNodes(*child, target, *counterpart, renumbered, copied);
        } else if (const int id = CopyNode(target, targetParent, *child, renumbered); id != 0) {
            // Just the id of the copied element itself is reported. The ids of the nodes beneath
            // it are found in renumbered.
            copied.insert(id);
        }
    }
}

// Returns the copy's new node id, or 0 if it carries none.
int ZelEIContentManager::CopyNode(KelXMLContent& target, DOMElement& targetParent, const DOMElement& source,
                                  std::map<int, int>& renumbered)
{
    // A DOM node belongs to its document, so the source has to be imported, here with all its
    // children, before it can be appended to the target.
    auto* copy = static_cast<DOMElement*>(targetParent.getOwnerDocument()->importNode(&source, true));
    targetParent.appendChild(copy);
    RenumberNodes(target, *copy, renumbered);
    return GetNodeId(*copy);
}

// Gives the element and the elements below it new ids from the target's content, so that a copy
// does not share ids with nodes already there.
void ZelEIContentManager::RenumberNodes(KelXMLContent& target, DOMElement& element, std::map<int, int>& renumbered)
{
    // A value that is no number is left as it is; 0 counts as none.
    if (const int old = GetNodeId(element); old != 0) {
        const int fresh = target.NextNodeId();
        element.setAttribute(u"nodeid", VyXMLChConv(std::to_wstring(fresh)).GetXMLCh());
        // If two copied nodes shared an id, each asks for a number of its own, and the map keeps
        // the one given to the later node.
        renumbered[old] = fresh;
    }
    for (DOMElement* child = element.getFirstElementChild(); child != nullptr; child = child->getNextElementSibling())
        RenumberNodes(target, *child, renumbered);
}
