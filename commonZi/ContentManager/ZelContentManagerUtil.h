#pragma once
// Packs a host document and the editorial items placed in it into one editor file (".zele").

#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "commonclient/Content/SchemaModel.h"
#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"
#include "host/text/RangeData.h"

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class MemBufFormatTarget;
XERCES_CPP_NAMESPACE_END

class KelDocument;
class KelPage;
class KelPageItem;
class ZelCompression;

/** The kind of a content node from its "nodeType": "structure" 1, "text" 2, "image" 3, "table" 4,
    "math" 5, "external" 6, "manual" 7, "geometry" 8 (exact, case-sensitive); null or any other
    text gives 0. */
int GetNodeKind(const XMLCh* nodeType);

/**
    Writes the editor file of one host document: a gzip pax tar holding "document.xml", and per
    editorial item in ascending id the previews of its graphic table cells, "LAY-n.xml", the previews
    and embedded images of its content, and "EI-n.xml" (n = the document's extra EI id).

    Listens to every content generator it creates; GraphicWritten stores the frame's images in the
    archive, which is open only while GenerateEditorFileDocument runs. Content trees are loaded once
    per EI from the model's content manager and kept until destruction. The archive file stays on
    disk; the caller removes it.

    One job on the host main thread; not copyable.
*/
class ZelContentManagerUtil : public CVyKelXMLGenerator::Listener
{
public:
    /** One element of an EI's loaded content. Owns its children; deletes them last to first. */
    class EITreeItem
    {
    public:
        EITreeItem() = default;
        virtual ~EITreeItem();
        EITreeItem(const EITreeItem&) = delete;
        EITreeItem& operator=(const EITreeItem&) = delete;

        /** "nodeid"; 0 when missing, empty or not a number. */
        int nodeId = 0;
        /** GetNodeKind of "nodeType"; 0 when the node id is not a number. */
        int kind = 0;
        std::wstring name;
        /** Every attribute but "nodeid", "nodeType" and "lastid", by the bytes of the UTF-8 name. */
        std::map<std::string, std::wstring> attributes;
        /** Text content, kinds 6 (external) and 7 (manual) only. */
        std::wstring text;
        /** The loaded element, in the tree's copy of the content; null for an item made otherwise.
            What it holds besides its child nodes is written when no run or frame shows the node. */
        const XERCES_CPP_NAMESPACE::DOMElement* source = nullptr;
        /** The place among the content's elements of the same node id, in document order. */
        int place = 0;
        /** Not owning; null for the root. */
        EITreeItem* parent = nullptr;
        std::vector<std::unique_ptr<EITreeItem>> children;
    };

    /** The content tree of one EI: its items by node id, schema and counters. */
    class EITree
    {
    public:
        EITree() = default;
        virtual ~EITree();
        EITree(const EITree&) = delete;
        EITree& operator=(const EITree&) = delete;

        /** Builds lastId, root and items from a copy of the content's document; a root without a
            numeric "lastid" leaves no root and lastId 0. "GRAPHIC", "TABLEGRAPHIC" and "math" are
            skipped, and so is every element without a "nodeid" inside a text, image, table or math
            node: what such a node holds besides its child nodes is written from its run or frame. */
        void Build(const XERCES_CPP_NAMESPACE::DOMDocument& document);
        /** Builds the items below the element as children of the parent, recursively. */
        void AddChildItems(EITreeItem& parent, const XERCES_CPP_NAMESPACE::DOMElement& element);
        /** The element of the item in a content file: declared attributes of the schema, then the
            recorded ones in map order, then "nodeid". Not appended anywhere. */
        XERCES_CPP_NAMESPACE::DOMElement* CreateElement(XERCES_CPP_NAMESPACE::DOMDocument& document,
                                                        const EITreeItem& item) const;

        /** Releases the copy of the content. */
        struct DocumentRelease {
            void operator()(XERCES_CPP_NAMESPACE::DOMDocument* document) const;
        };
        /** The copy of the content the items' sources stand in. */
        std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument, DocumentRelease> copy;
        /** How many elements of each node id were met so far while building. */
        std::map<int, int> placesSeen;
        /** Every item by node id, not owning; a later item with the same id replaces the entry. */
        std::map<int, EITreeItem*> items;
        std::unique_ptr<EITreeItem> root;
        SchemaModel schema;
        int lastId = 0;
        int type = 0;
        int contentId = 0;
        int objectId = 0;
    };

    ZelContentManagerUtil(KelDocument& document, int editorDocumentId);
    ~ZelContentManagerUtil() override;
    ZelContentManagerUtil(const ZelContentManagerUtil&) = delete;
    ZelContentManagerUtil& operator=(const ZelContentManagerUtil&) = delete;

    // Editor file generation (ZelContentManagerUtil.cpp).
    /** Writes the whole archive to a new path (GetArchivePath). False when the archive cannot be
        opened for writing or no item document could be made. A serialisation error of the XML
        library throws VyException; entries added before stay in the file. An archive that cannot be
        written whole (a full disk) throws VyException "Cannot write the editor file <path>" and
        leaves no file. */
    bool GenerateEditorFileDocument();
    /** A new path: the user's Temp folder joined with a GUID stem and ".zele". */
    std::wstring MakeEditorFilePath();
    /** Appends "LAYOUT" (spreads and pages) and "EIFILES" to the item document's root. */
    void WriteDocumentLayout(XERCES_CPP_NAMESPACE::DOMElement& root);
    /** For each EI id, the page of lowest order value holding one of its frames (inline frames
        included). */
    void GetEiFirstPages(std::map<int, KelPage>& pages);
    /** Exports the frame's preview (and embedded image) into the open archive and sets the
        element's preview attributes; the element may be null. File-system errors throw
        std::filesystem::filesystem_error. */
    void GraphicWritten(const hs::UIDRef& frame, XERCES_CPP_NAMESPACE::DOMElement* element) override;
    const std::wstring& GetArchivePath() const { return archivePath_; }

    // Content trees and content files (ZelContentManagerUtilTree.cpp, ZelContentManagerUtilContent.cpp).
    /** The cached tree of the EI, loaded on first use (empty when no content came); never null,
        owned by the util. */
    EITree* GetEiTree(int eiId);
    /** Writes the items below the item under the parent, recursively, each with its kind's content. */
    void WriteContentNodes(EITree& tree, XERCES_CPP_NAMESPACE::DOMElement& parent, const EITreeItem& item);
    /** The first run tagged with the node id in each story of the EI's text frames, once per story;
        of nodes sharing the id, the runs whose tags give the node's place among them. False when no
        run shows the node. */
    bool WriteTextNode(XERCES_CPP_NAMESPACE::DOMElement& element, int eiId, int nodeId, int place = 0);
    /** As WriteTextNode. */
    bool WriteTableNode(XERCES_CPP_NAMESPACE::DOMElement& element, int eiId, int nodeId, int place = 0);
    /** The first EI frame (inline frames included) whose tag index is the node id; false when
        there is none. */
    bool WriteImageNode(XERCES_CPP_NAMESPACE::DOMElement& element, int eiId, int nodeId);
    /** The first EI graphic frame (inline frames excluded) whose record tag index is the node id;
        false when there is none. */
    bool WriteMathNode(XERCES_CPP_NAMESPACE::DOMElement& element, int eiId, int nodeId);
    /** EIs of type 1: one "vyimage" per graphic frame (inline frames included) under the root. */
    void WriteImageEiContent(int eiId, XERCES_CPP_NAMESPACE::DOMElement& root, int contentType, int objectId);
    /** The frame's "GRAPHIC" under the parent; an inline graphic through WriteFrameGraphic. */
    void WriteImageFrame(const KelPageItem& frame, XERCES_CPP_NAMESPACE::DOMElement& parent, int contentType,
                         int objectId);
    /** Graphic frames only: "GRAPHIC" plus "height", "width", "itemid", and with an inline object
        "inlineid", "INDDinlineUID" and a non-zero "nodeid". */
    void WriteFrameGraphic(const KelPageItem& frame, XERCES_CPP_NAMESPACE::DOMElement& parent, int contentType,
                           int objectId, const KelPageItem* inlineObject);
    /** The run of the text frame's story through a generator this util listens to. */
    void WriteTextRun(const KelPageItem& frame, XERCES_CPP_NAMESPACE::DOMElement& parent, const hs::RangeData& range,
                      int tagObjectKind, int tagObjectId);

    // Layout of an EI (ZelContentManagerUtilLayout.cpp).
    /** "idei", then (type other than 1, at least one frame written) "ITEMS" and "TEXTFLOWS". */
    void WriteEiLayout(XERCES_CPP_NAMESPACE::DOMElement& root, int eiId, int n, int contentType, int objectId);
    void WriteBox(const KelPageItem& frame, XERCES_CPP_NAMESPACE::DOMElement& items, int contentType, int objectId);
    /** Boxes of the frames anchored in the story's table text cells, previews of its graphic cells. */
    void WriteTableCellPreviews(const KelPageItem& textFrame, XERCES_CPP_NAMESPACE::DOMElement& items,
                                int contentType, int objectId);
    void WriteTextFlow(const KelPageItem& textFrame, XERCES_CPP_NAMESPACE::DOMElement& textFlows);
    void WriteTables(const KelPageItem& textFrame, const hs::RangeData& range, XERCES_CPP_NAMESPACE::DOMElement& node);
    /** The story's text-flow id (0 without story); raises lastTextFlowId to at least id + 1. */
    int GetTextFlowId(const KelPageItem& frame);
    /** Index of the spread holding the frame's page; 0 when anything is missing. */
    int GetSpreadIndex(const KelPageItem& frame);
    int GetZOrder(const KelPageItem& frame);

    int GetLastTextFlowId() const { return lastTextFlowId_; }

    // Editor document exchange and merge (ZelContentManagerUtilMerge.cpp).
    /** Creates the related editor document on the server, generates the editor file and uploads
        it; the archive is removed afterwards. The upload's success; false when the create request
        fails (nothing generated), the generation fails or gives false (nothing uploaded) or the
        upload fails, with the cause in GetCreateFailure. An editor document created without its
        file is withdrawn from the server again. */
    bool CreateEditorDocument();
    /** Why the last CreateEditorDocument failed; empty after one that succeeded. */
    const std::wstring& GetCreateFailure() const { return createFailure_; }
    /** The EIs left alone by the merge (a copy). */
    void SetEiIds(const std::set<int>& eiIds);
    /** EI id -> EI id that takes its content in the merge (a copy). */
    void SetEiAdjustments(const std::map<int, int>& adjustments);
    /** Handed on unchanged to the model's EI content manager. */
    void SetMergeOptions(bool flag, const std::wstring& text);
    /** Merges each EI content file of the editor archive into the open document. A path that is
        not an existing regular file, an entry that does not parse or a non-numeric number throws
        VyException; EIs merged before stay merged. */
    void MakeMerge(const std::wstring& archivePath);
    /** EI id -> (EI id, content id) of each "EIFILE" to merge, the first one per EI. */
    void CollectMergeEis(const XERCES_CPP_NAMESPACE::DOMDocument& document, std::map<int, std::pair<int, int>>& eis);
    /** The adjustment of the EI, or the EI id itself. */
    int GetAdjustedEiId(int eiId) const;
    /** Parses the archive's entry and hands it to the model's EI content manager for the EI. */
    void MergeEi(const std::wstring& archivePath, const std::wstring& entryName, int eiId, int contentId);

private:
    friend class ZelContentManagerUtilTestPeer;

    /** The user's Temp folder (created when missing). */
    std::filesystem::path GetTempFolder();
    /** When the file exists, is regular and opens: its bytes added as the entry and the file
        removed, true. File-system errors throw with the operation's name. */
    bool StoreTempFile(const std::filesystem::path& file, const std::wstring& entryName);
    /** Deletes the editor document created on the server (object type 7); a refusal is logged. */
    void WithdrawEditorDocument() noexcept;
    /** The document as UTF-8 bytes; content files through the escaping target. XML library errors
        throw VyException. */
    std::string Serialize(XERCES_CPP_NAMESPACE::DOMDocument& document, bool contentFile);
    /** A generator on the element's document with this util as its listener. */
    std::unique_ptr<CVyKelXMLGenerator> MakeGenerator(XERCES_CPP_NAMESPACE::DOMElement& element);

    KelDocument* document_;
    std::map<int, std::unique_ptr<EITree>> trees_;
    int editorDocumentId_;
    int lastTextFlowId_ = 0;
    int lastId_ = 0;
    int auxId_ = 0;
    int firstPageId_ = 0;
    std::wstring archivePath_;
    std::wstring createFailure_;
    std::set<int> excludedEis_;
    std::map<int, int> eiAdjustments_;
    bool mergeFlag_ = false;
    std::wstring mergeText_;
    ZelCompression* archive_ = nullptr;
    /** Tests only: makes the serializer's target in place of the library's memory buffer. */
    std::function<std::unique_ptr<XERCES_CPP_NAMESPACE::MemBufFormatTarget>(bool contentFile)> formatTargetFactory_;
};
