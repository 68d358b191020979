#pragma once
// The model plug-in's implementation of IZelEIContentManager on the session workspace.

#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZelBaseContentUpdater.h"
#include "host/base/UIDRef.h"
#include "host/framework/CPMUnknown.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END
namespace hs {
class ITextFrameColumn;
}

/**
    Brings the frames of an editorial item (EI) in an open page document up to date with new content
    XML: maps the old node ids onto the new ones, empties the tagged text of the EI's stories
    (keeping their inline frames), decides for every node of the new content which story or frame
    receives it (duplicating frames for nodes that have none) and lets a content updater write the
    nodes. Between EIs it reconciles the insertion points that one EI's content makes to others.

    The content updater of the last update stays alive until the next update or the manager's end;
    the per-update maps hold the last update's values. A frame of the target EI that is edit-locked
    raises VyException "Content locked" before anything is changed; exceptions of the updater leave
    as they are; an XML library exception leaves as VyException with the library's message. Every
    content reference and the handed-in DOM document are released on every way out.
    Host main thread only; not copyable.
*/
class ZelEIContentManager final : public hs::CPMUnknown<IZelEIContentManager>, public ZelBaseContentUpdater::Listener
{
public:
    /** Where a node of the content being applied goes. */
    struct Placement {
        /** The story (text) or graphic frame; the null UIDRef for a node not to be put in a frame. */
        hs::UIDRef target;
        /** The paragraph style at the start of the old text; 0 for frames. */
        hs::UID style = hs::kInvalidUID;
        bool text = false;
        /** For old text in a table cell: the table model and the cell's grid id; the node is
            written into that cell. kInvalidUID outside cells. */
        hs::UID cellTable = hs::kInvalidUID;
        hs::int32 cellGrid = 0;
    };

    /** A story emptied by the update and the inline frames kept from its old text. */
    struct StoryInlines {
        hs::UIDRef story;
        std::set<hs::uint32> kept;
    };

    /** An insertion point of a content: the EI it names, that EI's type in the document, and
        whether an insertion point of the new content took it over. */
    struct InsPoint {
        std::int32_t eiId = 0;
        std::int32_t eiType = 0;
        bool claimed = false;
    };

    /** Makes the content updater of an update: the mode and the document it writes into. */
    using UpdaterFactory = std::function<std::unique_ptr<ZelBaseContentUpdater>(std::int32_t, hs::IDocument*)>;

    explicit ZelEIContentManager(hs::IPMUnknown* boss);
    ~ZelEIContentManager() override;

    bool UpdateEiFromContent(hs::int32 documentId, XERCES_CPP_NAMESPACE::DOMDocument* content, hs::int32 mode,
                             hs::int32 eiId, hs::int32 contentValue) override;
    bool UpdateEis(hs::int32 documentId, hs::int32 sourceEiId, hs::int32 mode, hs::int32 targetEiId) override;
    /** Appends the overset tagged runs of the EI's stories in the open page document, each story
        once through the last frame of its thread; nothing when the EI has no content on the server.
        VySoapException (code 2, "Doc Id: n") when the document is not open. */
    void GetBoxOverflowInfo(hs::int32 documentId, hs::int32 eiId, std::vector<overflow>& out) override;
    /** Copies the nodes of the source EI's server content into the target's cached content,
        renumbered, binds the frames to the target and re-tags them with the copied ids; the ids of
        the copied top-level nodes go into the set. Nothing when either content is missing. */
    void DuplicateEiContent(hs::int32 sourceEiId, hs::int32 targetEiId, const hs::UIDList& frames,
                            std::set<hs::int32>& copiedNodeIds) override;

    /** Copies each child element of the source parent that has placeable content or
        "duplicateNode" "true" under the target parent; another merges into the target parent's
        first child of its name, level by level, or is copied when there is none. */
    static void CopyNodes(const XERCES_CPP_NAMESPACE::DOMElement& sourceParent, KelXMLContent& target,
                          XERCES_CPP_NAMESPACE::DOMElement& targetParent, std::map<int, int>& renumbered,
                          std::set<hs::int32>& copied);
    /** Appends a deep copy of the source element with every "nodeid" renumbered from the target's
        next node id in document order (old to new in the map); the copy's id, 0 without one. */
    static int CopyNode(KelXMLContent& target, XERCES_CPP_NAMESPACE::DOMElement& targetParent,
                        const XERCES_CPP_NAMESPACE::DOMElement& source, std::map<int, int>& renumbered);
    void RemoveEiNodes(hs::int32 eiId, const std::set<hs::int32>& nodeIds) override;
    KelXMLContent* GetEiContent(hs::int32 eiId) override;
    void SetContext(bool placePreviews, const std::wstring& archivePath, const std::wstring& previewFolder) override;

    /** An inline frame the updater set up for a node: the node's placement becomes that frame. */
    void NodePlaced(const hs::UIDRef& frame, std::int32_t nodeId) override;

    /** The updater of the last update, or null. */
    ZelBaseContentUpdater* GetUpdater() const { return updater_.get(); }
    const std::map<std::int32_t, Placement>& GetPlacements() const { return placements_; }
    const std::map<hs::uint32, StoryInlines>& GetStoryInlines() const { return storyInlines_; }
    /** Replaces the choice of updater (mode 10: ZelContentUpdater, else KelContentUpdater); an
        empty factory restores it. */
    void SetUpdaterFactory(UpdaterFactory factory) { updaterFactory_ = std::move(factory); }

private:
    using NodeMap = std::map<int, int>;
    using DuplicationLevel = std::vector<std::pair<hs::UIDRef, hs::UIDRef>>;

    // Both public updates without the translation of XML library exceptions.
    bool UpdateFromContent(hs::int32 documentId, XERCES_CPP_NAMESPACE::DOMDocument* content, hs::int32 mode,
                           hs::int32 eiId, hs::int32 contentValue);
    bool UpdatePairs(hs::int32 documentId, hs::int32 sourceEiId, hs::int32 mode, hs::int32 targetEiId);
    // One pair of the work list; true when it was applied.
    bool UpdatePair(const KelDocument& document, std::int32_t sourceEiId, std::int32_t targetEiId, std::int32_t mode,
                    std::vector<std::pair<std::int32_t, std::int32_t>>& nextList);

    // Empties the per-update state and remembers the EI and the mode.
    void BeginUpdate(std::int32_t eiId, std::int32_t mode);
    // Raises "Content locked" when a frame of the EI is edit-locked.
    static void ThrowWhenLocked(const KelDocument& document, std::int32_t eiId);

    std::vector<InsPoint> CollectInsPoints(const KelXMLContent& content, const KelDocument& document) const;
    void ReconcileInsPoints(const KelXMLContent& fresh, std::vector<InsPoint>& points,
                            std::vector<std::pair<std::int32_t, std::int32_t>>& nextList,
                            const KelDocument& document) const;

    void UpdateEiFromXML(const KelDocument& document, std::int32_t eiId, const KelXMLContent& content,
                         const NodeMap& nodeMap, bool deleteUnmatched);
    bool ClearTaggedRuns(const hs::UIDRef& story, const NodeMap& nodeMap);
    void RunUpdater(const KelDocument& document, const KelXMLContent& content);
    void Walk(const XERCES_CPP_NAMESPACE::DOMElement& element);
    static bool HasPlaceableContent(const XERCES_CPP_NAMESPACE::DOMElement& element);
    void PlaceNode(const XERCES_CPP_NAMESPACE::DOMElement& element);
    const Placement* FindPlacedTwin(const XERCES_CPP_NAMESPACE::DOMElement& element) const;
    /** The placement of the element's node: the one of its place among the nodes sharing its id
        when a run gave that place, else the one of its id. */
    const Placement* FindPlacement(const XERCES_CPP_NAMESPACE::DOMElement& element) const;
    /** The element's place among the content's elements that share its node id (0 for the first). */
    std::int32_t PlaceOf(const XERCES_CPP_NAMESPACE::DOMElement& element) const;
    // The updater writes the node into the story (into the cell of the placement when it names
    // one); the kept inline set when asked and there is one.
    void WriteIntoStory(const XERCES_CPP_NAMESPACE::DOMElement& element, std::int32_t nodeId, const hs::UIDRef& story,
                        hs::UID style, bool useKeptInlines, const Placement* cell = nullptr);
    void DeleteEmptiedFrames();
    // The overflow of one story through its last frame's column; false when the story has no text
    // model, which ends the report.
    static bool AppendOverflow(const hs::ITextFrameColumn& column, const hs::UIDRef& story, std::vector<overflow>& out);
    static void RenumberNodes(KelXMLContent& target, XERCES_CPP_NAMESPACE::DOMElement& element,
                              std::map<int, int>& renumbered);
    void DeleteUnusedInlines();

    std::unique_ptr<ZelBaseContentUpdater> updater_;
    UpdaterFactory updaterFactory_;
    std::map<std::int32_t, Placement> placements_;
    /** The placements of runs whose tag gives a place above 0 among the nodes sharing a node id,
        by node id and place. */
    std::map<std::pair<std::int32_t, std::int32_t>, Placement> twinPlacements_;
    /** The place of each element of the content being written among the elements sharing its
        node id, for the places above 0. */
    std::map<const XERCES_CPP_NAMESPACE::DOMElement*, std::int32_t> places_;
    std::int32_t eiId_ = 0;
    std::int32_t mode_ = 0;
    std::set<std::int32_t> matchedIds_;
    std::deque<DuplicationLevel> duplicationLevels_;
    std::map<hs::uint32, StoryInlines> storyInlines_;
    bool placePreviews_ = false;
    std::wstring archivePath_;
    std::wstring previewFolder_;
};
