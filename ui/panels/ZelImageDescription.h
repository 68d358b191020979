#pragma once
// Has the AI caption service describe the images of a document's editorial items.

#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"

#include <xercesc/util/XercesDefs.hpp>

#include <set>
#include <vector>

class AIImageDescription;
class IZelContentManager;
class KelXMLContent;
class ZelContentMap;
XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

/**
    One image-description pass over a document: the options dialog, then for every frame of an EI
    whose content is checked out, whose EI type is above 100 and whose content node is an AI image,
    the frame rendered (re-encoded as JPEG), sent with the texts of the image's tagged captions, and
    the answer written as the frame's alternative text and as the text of the image's description
    element (created from the schema when missing). The content palette is refreshed after the
    dialog in every case.

    Exceptions of the AI client leave Generate after the progress bars were closed and the contents
    released; descriptions written before stay. Main thread only; not copyable.
*/
class ZelImageDescription
{
public:
    /** Binds the document; makes sure the process's AI client exists (may throw VyAIException). */
    explicit ZelImageDescription(const KelDocument& document);
    /** Binds the document and the given client. */
    ZelImageDescription(const KelDocument& document, AIImageDescription& client);
    virtual ~ZelImageDescription();

    ZelImageDescription(const ZelImageDescription&) = delete;
    ZelImageDescription& operator=(const ZelImageDescription&) = delete;

    /** Runs the dialog and, after OK, the pass. */
    void Generate();

private:
    struct WorkItem
    {
        KelPageItem frame;
        std::int32_t eiId = 0;
        KelXMLContent* content = nullptr;
        XERCES_CPP_NAMESPACE::DOMElement* description = nullptr;
        std::vector<XERCES_CPP_NAMESPACE::DOMElement*> captions;
    };

    void Run(bool selectedOnly, bool highResolution);
    // The work item of the frame, when it qualifies; the content it used (from the manager, which
    // may be null) is added to held.
    bool MakeWorkItem(const KelPageItem& frame, const std::set<int>& checkedOut, IZelContentManager* manager,
                      std::vector<KelXMLContent*>& held, WorkItem& item) const;
    void Describe(const WorkItem& item, const ZelContentMap& contentMap, bool highResolution);

    KelDocument document_;
    AIImageDescription& client_;
};
