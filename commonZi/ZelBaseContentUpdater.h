#pragma once
// The interface through which the editorial-item content manager writes content nodes into frames.

#include "commonZi/ServerTypeCodes.h"
#include "host/base/HostTypes.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <cstdint>
#include <set>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
class DOMNode;
XERCES_CPP_NAMESPACE_END

namespace hs {
class IDocument;
class ITextModel;
}

/**
    A content updater writes server content into the frames of one host document: the content
    manager hands it each content node with the frame or story that shows it, and asks it to
    duplicate frames and stories when a node's geometry is duplicated. The document is not owned
    and no reference is added or released. Main thread only; documents change only through host
    commands. Not copyable.
*/
class ZelBaseContentUpdater
{
public:
    /** Told where an updater put a content node. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void NodePlaced(const hs::UIDRef& frameOrStory, std::int32_t nodeId) = 0;
    };

    /** What the content manager hands with a story; an updater may use any part of it. */
    struct StoryContext {
        hs::UID defaultParagraphStyle = hs::kInvalidUID;
        std::int32_t nodeId = 0;
        SObjectType objectType = 0;
        std::int32_t eiId = 0;
        /** The inline frames kept from the story's old text. */
        std::set<hs::uint32> inlineFrames;
        /** The caller's own data; not owned, may be null. */
        void* callerData = nullptr;
        /** When set, the inline frames that may be reused, in place of inlineFrames: a reused UID
            leaves this set. Not owned. */
        std::set<hs::uint32>* inlineSet = nullptr;
        /** The node's place among the content's nodes that share its node id (0 for the first). */
        std::int32_t place = 0;
        /** When the node's old text stood in a table cell: the table model and the cell's grid
            id. The node is written in front of the cell's final character, not the story's. */
        hs::UID cellTable = hs::kInvalidUID;
        hs::int32 cellGrid = 0;
    };

    explicit ZelBaseContentUpdater(hs::IDocument* document) : document_(document) {}
    virtual ~ZelBaseContentUpdater() = default;

    ZelBaseContentUpdater(const ZelBaseContentUpdater&) = delete;
    ZelBaseContentUpdater& operator=(const ZelBaseContentUpdater&) = delete;

    virtual void UpdateStory(const XERCES_CPP_NAMESPACE::DOMNode* node, const hs::UIDRef& story,
                             const StoryContext& context) = 0;
    /** For nodes whose "nodeType" is "manual" or "external". */
    virtual void UpdateManualNode(const XERCES_CPP_NAMESPACE::DOMElement* node, std::int32_t nodeId,
                                  SObjectType objectType, std::int32_t objectId) = 0;
    /** Tags the frame and places the node's graphic. */
    virtual void PlaceImage(const hs::UIDRef& frame, const XERCES_CPP_NAMESPACE::DOMElement* element,
                            std::int32_t nodeId, SObjectType objectType, std::int32_t objectId) = 0;
    /** The copy; the null UIDRef on failure. */
    virtual hs::UIDRef DuplicateFrame(const hs::UIDRef& frame) = 0;
    /** The new story; the null UIDRef on failure. */
    virtual hs::UIDRef DuplicateStory(const hs::UIDRef& story) = 0;
    /** The listener is not owned and must outlive its registration. */
    virtual void AddListener(Listener* listener) = 0;
    virtual void RemoveListener(Listener* listener) = 0;

    /** The items a placed graphic's transformation goes to, in the frame's database: the frame
        when it holds image data, else its only child when that does, else none. */
    hs::UIDList GetTransformTargets(const hs::UIDRef& frame) const;

protected:
    hs::IDocument* GetDocument() const { return document_; }
    /** Where a node is written: in front of the final character of the context's cell, or of
        the story's own thread when it names none (or the cell is gone). */
    static std::int32_t WriteStart(hs::ITextModel& model, const StoryContext& context);
    /** Tags [start, start + count) of the text as the node's text: the node element's name, the
        context's node id, object type and place, and for an editorial item the id the open page
        documents store for the context's EI. A node that wrote nothing keeps its place in the story
        as one zero-width no-break space under its tag (it writes nothing back), so that its next
        version has somewhere to go. Nothing without the session's tag utilities. */
    void TagNodeText(const XERCES_CPP_NAMESPACE::DOMNode* node, hs::ITextModel* model, std::int32_t start,
                     std::int32_t count, const StoryContext& context) const;

private:
    hs::IDocument* document_;
};
