// Deleted EIs, the lookups over the host's open documents, and the document's style names.

#include "commonZi/KelDocument.h"

#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/ContentManager/ZelInsPointIterator.h"
#include "host/documents/IDocument.h"
#include "host/documents/IWorkspace.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/styles/IStyleGroup.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/styles/IStyleInfo.h"
#include "host/text/ITextModel.h"
#include "host/text/TextRange.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCCheckDeletedObjects.h"
#include "soap/Commands/SDObject.h"

#include <filesystem>
#include <functional>
#include <system_error>

namespace
{

// Serves both as the kind sent to the server with each id and as the content type looked for in
// the text tags.
constexpr std::int32_t kEditorialItemKind = 6;

// The length of the story's text; 0 without a text model.
hs::int32 StoryLength(const hs::UIDRef& story)
{
    // The length includes the story's final character; RemoveOrphanInsertionPoints takes one off,
    // while the tag search uses it whole.
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    return model ? model->TotalLength() : 0;
}

// Every story of the document as a reference.
std::vector<hs::UIDRef> StoriesOf(const KelDocument& document)
{
    // The list is created without a database, so each UID is paired with the document's database
    // here.
    hs::UIDList list;
    document.GetStories(list);
    std::vector<hs::UIDRef> stories;
    for (hs::int32 i = 0; i < list.Length(); ++i)
        stories.emplace_back(document.GetUIDRef().GetDataBase(), list.At(i));
    return stories;
}

// The open documents in the application's order, each wrapped with its record.
std::vector<KelDocument> OpenDocuments()
{
    // Building the vector from the range converts each ZiDocument into a KelDocument. The result
    // is a list of its own that does not follow documents opened or closed later.
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    return std::vector<KelDocument>(open.begin(), open.end());
}

// The first open document the predicate accepts; empty when none.
KelDocument FindOpen(const std::function<bool(const KelDocument&)>& accepts)
{
    // The temporary list lives until the loop ends, and the match is returned as a copy, so the
    // result does not refer into it. Callers recognise a miss by the empty document.
    for (const KelDocument& document : OpenDocuments())
        if (accepts(document))
            return document;
    return KelDocument();
}

// The open documents of the type that are not read-only copies, in order.
std::vector<KelDocument> WritableDocumentsOfType(std::int32_t type)
{
    std::vector<KelDocument> documents;
    for (const KelDocument& document : OpenDocuments())
        if (document.GetDocType() == type && !document.IsReadOnly())
            documents.push_back(document);
    return documents;
}

// Appends the style names below the node: groups descended into, the left-out style skipped.
void CollectStyleNames(const hs::IStyleGroupHierarchy& node, hs::UID leftOut, const std::wstring& slashPrefix,
                       const std::wstring& hashPrefix, std::vector<KelDocument::StyleNamePair>& names)
{
    // Two spellings of the same path are built side by side. A style Bold in a group Body gives
    // Body/Bold and Body#\#Bold; at the top level the prefix is empty and both are just Bold.
    const auto qualified = [](const std::wstring& prefix, const wchar_t* separator, const std::wstring& name) {
        return prefix.empty() ? name : prefix + separator + name;
    };
    for (hs::int32 i = 0; i < node.GetChildCount(); ++i) {
        const hs::InterfacePtr<hs::IStyleGroupHierarchy> child(node.QueryChild(i));
        // The test comes before the node type is known, so leaving out a UID that belongs to a
        // group would drop everything below it as well.
        if (!child || node.GetChildUID(i) == leftOut)
            continue;
        if (child->GetHierarchyType() == hs::IStyleGroupHierarchy::kStyleGroupNode) {
            const hs::InterfacePtr<hs::IStyleGroup> group(child, hs::IID_ISTYLEGROUP);
            const hs::InterfacePtr<hs::IStyleGroupHierarchy> groupNode(group, hs::IID_ISTYLEGROUPHIERARCHY);
            if (!groupNode)
                continue;
            const std::wstring name = group->GetName().GetWString();
            // The longer prefixes are passed as new strings, so the siblings that follow still see
            // the prefixes of this level.
            CollectStyleNames(*groupNode, leftOut, qualified(slashPrefix, L"/", name),
                              qualified(hashPrefix, L"#\\#", name), names);
        } else if (child->GetHierarchyType() == hs::IStyleGroupHierarchy::kStyleNode) {
            // The style's data is fetched through the node's reference rather than from the
            // hierarchy interface. Nodes that are neither group nor style add nothing.
            const hs::InterfacePtr<hs::IStyleInfo> style(hs::GetUIDRef(child.get()), hs::IID_ISTYLEINFO);
            if (!style)
                continue;
            const std::wstring name = style->GetName().GetWString();
            names.emplace_back(qualified(slashPrefix, L"/", name), qualified(hashPrefix, L"#\\#", name));
        }
    }
}

} // namespace

// Deleted EIs.

void KelDocument::CheckDeletedEis()
{
    // Ids are gathered from the records and from the frames, masters included, because either side
    // can know an EI that the other lacks.
    std::set<int> ids;
    GetEiIds(ids);
    for (const bool masters : {false, true}) {
        std::vector<KelPageItem> frames;
        GetPageItems(frames, true, masters, true, false);
        for (const KelPageItem& frame : frames)
            ids.insert(frame.GetEiId());
    }
    // Frames without an EI contributed 0, which is no object the server could be asked about.
    ids.erase(0);
    const std::set<int> deleted = FindServerDeletedEis(ids);
    if (!deleted.empty())
        DetachDeletedEis(deleted);
    // Runs even when nothing was deleted, and must follow the detaching: frames moved to their
    // page's EI no longer vouch for the deleted id, so its insertion points now count as orphans.
    RemoveOrphanInsertionPoints();
}

// Sends all ids in one call, one row each, and returns those the server lists. A failed call gives
// an empty set, so CheckDeletedEis detaches nothing when the server cannot answer.
std::set<int> KelDocument::FindServerDeletedEis(const std::set<int>& ids) const
{
    std::set<int> deleted;
    ZelServerCall call;
    SCCheckDeletedObjects command;
    for (const int id : ids) {
        SDObject row;
        row.SetIntField0(id);
        row.SetIntField1(kEditorialItemKind);
        command.AddRecordParam0(row);
    }
    if (!call.Execute(command, nullptr, true))
        return deleted;
    for (int i = 0; i < command.GetResultCount0(); ++i) {
        SDObject row;
        if (command.GetResultSDObject(i, row))
            deleted.insert(row.GetIntField0());
    }
    return deleted;
}

// Hands the frames of the deleted EIs over to the extra EI of their page, then removes the tags in
// the text and finally the records. A frame whose thread does not start on a page, or whose page
// has no extra EI, is left unchanged.
void KelDocument::DetachDeletedEis(const std::set<int>& ids)
{
    std::vector<KelPageItem> frames;
    GetPageItems(frames, true, false, true, false);
    for (KelPageItem& frame : frames) {
        if (ids.count(frame.GetEiId()) == 0)
            continue;
        KelPage page;
        if (!KelPageItem(frame.GetFirstThreadFrame()).GetPage(page))
            continue;
        const std::int32_t pageEi = page.GetExtraEiId();
        if (pageEi == 0)
            continue;
        // Type 1 and the page's EI are the same pair UpdateEisFromFrameList gives to a frame
        // without an EI. The tag and preview values described the deleted EI and are cleared with
        // it.
        frame.SetEiType(1);
        frame.SetEiId(pageEi);
        frame.SetTagObjectType(0);
        frame.SetTagObjectId(0);
        frame.SetTagIndex(0);
        frame.SetTagName(std::wstring());
        frame.SetPreviewName(std::wstring());
        frame.SetHasPreview(false);
        frame.SetPreviewSnapshot(std::string());
    }
    for (const hs::UIDRef& story : StoriesOf(*this)) {
        CVyKelTagIterator tags(hs::TextRange(story, 0, StoryLength(story)));
        // The content type is compared too, because an object of another kind can have the same
        // number as a deleted EI.
        while (tags.Next())
            if (tags.GetContentType() == kEditorialItemKind && ids.count(tags.GetContentId()) != 0)
                tags.RemoveTag();
    }
    for (const int id : ids)
        RemoveEiInfo(id);
}

// A point survives only if some frame carries its id, so the ids of all frames are collected
// before the first story is searched.
void KelDocument::RemoveOrphanInsertionPoints()
{
    std::set<int> framed;
    std::vector<KelPageItem> frames;
    GetPageItems(frames, true, false, true, false);
    for (const KelPageItem& frame : frames)
        framed.insert(frame.GetEiId());
    for (const hs::UIDRef& story : StoriesOf(*this)) {
        ZelInsPointIterator points(hs::TextRange(story, 0, StoryLength(story) - 1));
        while (points.Next(false))
            if (framed.count(points.GetCurrentId()) == 0)
                points.RemoveCurrent();
    }
}

// Open documents.

void KelDocument::GetOpenDocumentsOfType(std::int32_t type, std::vector<KelDocument>& documents)
{
    // Appends to documents and includes read-only copies, unlike WritableDocumentsOfType.
    for (const KelDocument& document : OpenDocuments())
        if (document.GetDocType() == type)
            documents.push_back(document);
}

// Skips read-only copies, so a document open in both forms is found here in its writable one;
// FindOpenReadOnlyDocument returns the other.
KelDocument KelDocument::FindOpenDocument(std::int32_t documentId, std::int32_t type)
{
    return FindOpen([&](const KelDocument& document) {
        return !document.IsReadOnly() && document.GetDocType() == type && document.GetDocumentId() == documentId;
    });
}

KelDocument KelDocument::FindOpenReadOnlyDocument(std::int32_t documentId, std::int32_t type)
{
    return FindOpen([&](const KelDocument& document) {
        return document.IsReadOnly() && document.GetDocType() == type && document.GetDocumentId() == documentId;
    });
}

// Asks the records of each document rather than its frames, so an EI that is recorded but not
// placed is found as well.
KelDocument KelDocument::FindOpenDocumentWithEi(std::int32_t eiId, std::int32_t type)
{
    return FindOpen([&](const KelDocument& document) {
        return !document.IsReadOnly() && document.GetDocType() == type && document.HasEiInfo(eiId);
    });
}

KelDocument KelDocument::FindOpenDocumentByPath(const std::wstring& path)
{
    // Compares the files on disk instead of the spelling, so two different paths to one file
    // match. The error code form returns false for a file that does not exist, where the other
    // form would throw.
    return FindOpen([&](const KelDocument& document) {
        std::wstring file;
        std::error_code error;
        return document.GetFilePath(file) && std::filesystem::equivalent(file, path, error) && !error;
    });
}

// Returns the given id itself when no writable document knows the EI, so a caller cannot tell a
// miss from an EI that maps to itself.
std::int32_t KelDocument::GetExtraEiIdInOpenDocuments(std::int32_t eiId, std::int32_t type)
{
    for (const KelDocument& document : WritableDocumentsOfType(type))
        if (document.HasEiInfo(eiId))
            return document.GetExtraEiId(eiId);
    return eiId;
}

// The page is reset at the start and is invalid after a miss, while document keeps its old value.
// Callers must therefore check the page before using the document.
void KelDocument::FindOpenPageById(KelPage& page, std::int32_t pageId, std::int32_t type, KelDocument& document)
{
    page = KelPage();
    for (const KelDocument& candidate : WritableDocumentsOfType(type)) {
        KelPage found;
        candidate.FindPageById(found, pageId);
        if (found.IsValid()) {
            page = found;
            document = candidate;
            return;
        }
    }
}

// Style names.

void KelDocument::GetStyleNames(std::vector<StyleNamePair>& names) const
{
    // Each lookup feeds the next, and only the style manager at the end is tested: a missing
    // document or workspace shows up there as a null pointer and leaves names unchanged.
    const hs::InterfacePtr<hs::IDocument> document(GetUIDRef(), hs::IID_IDOCUMENT);
    const hs::InterfacePtr<hs::IWorkspace> workspace(document ? document->GetDocWorkSpace() : hs::UIDRef(),
                                                     hs::IID_IWORKSPACE);
    const hs::InterfacePtr<hs::IStyleGroupManager> styles(workspace, hs::IID_ICHARSTYLEGROUPMANAGER);
    if (!styles)
        return;
    // The root style is handed down as the one to skip, so it does not appear among the names.
    // Only character styles are listed, as the manager was requested for those.
    const hs::UID leftOut = styles->GetRootStyleUID();
    const hs::InterfacePtr<hs::IStyleGroupHierarchy> root(styles->QueryRootHierarchy());
    if (root)
        CollectStyleNames(*root, leftOut, std::wstring(), std::wstring(), names);
}
