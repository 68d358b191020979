#pragma once
// The document layer's content updater: node text into stories, graphic previews into frames,
// duplicated frames and threaded stories.

#include "commonZi/ZelBaseContentUpdater.h"

#include <cstdint>

namespace hs {
class ITextModel;
}

/**
    Writes content nodes with the server's text XML reader (KelTextFormatData), places a graphic
    node's preview downloaded from the server with the transformation the content records, and
    duplicates frames and threaded stories 20 points right and down. Keeps no state between calls
    and no listeners; UpdateManualNode and the listener operations do nothing. Failures stop the
    operation quietly (duplications answer the null UIDRef); only a number of the text XML that
    does not read leaves InsertNodeText (and UpdateStory) as std::bad_cast.
*/
class KelContentUpdater : public ZelBaseContentUpdater
{
public:
    explicit KelContentUpdater(hs::IDocument* document) : ZelBaseContentUpdater(document) {}
    ~KelContentUpdater() override = default;

    /** Inserts the node's text in front of the final character of the story's own thread (the
        threads of table cells follow it) and, when the context names a content object (object
        type not 0) and every insert succeeded, tags the inserted text as the context's node. */
    void UpdateStory(const XERCES_CPP_NAMESPACE::DOMNode* node, const hs::UIDRef& story,
                     const StoryContext& context) override;
    void UpdateManualNode(const XERCES_CPP_NAMESPACE::DOMElement* node, std::int32_t nodeId,
                          SObjectType objectType, std::int32_t objectId) override;
    /** Sets the frame's tag fields and EI id, then downloads the first "GRAPHIC" descendant's
        "preview" into the signed-in user's Temp folder (errors reported by the server call),
        places it into the frame (the file stays) and transforms it by the "mat" attributes. A
        preview that is not one plain file name asks nothing and logs a warning. */
    void PlaceImage(const hs::UIDRef& frame, const XERCES_CPP_NAMESPACE::DOMElement* element, std::int32_t nodeId,
                    SObjectType objectType, std::int32_t objectId) override;
    hs::UIDRef DuplicateFrame(const hs::UIDRef& frame) override;
    /** Duplicates every frame of the story's thread in one command, empties the copy's story up to
        its final character and gives every copy the first frame's EI type and stored EI id. */
    hs::UIDRef DuplicateStory(const hs::UIDRef& story) override;
    void AddListener(Listener* listener) override;
    void RemoveListener(Listener* listener) override;

    /** Inserts the node's text ("\n" as "\r", CDATA included) with the attributes of its
        instructions at the position, through a fresh reader. What a story cannot show (a mark
        neither updater knows, a graphic, the tags of an element the reader does not know, whose
        text goes in) is kept at its place as hidden text (ZelKeptMarkup.h); a "HIDDENTEXT" mark
        makes its hidden text; child nodes and comments are skipped. 0, or the first failing
        insert's result (what went in before stays). The counter, when given, is set to the
        units inserted. */
    int InsertNodeText(const XERCES_CPP_NAMESPACE::DOMNode* node, hs::ITextModel* model, std::int32_t position,
                       std::int32_t* counter = nullptr);
};
