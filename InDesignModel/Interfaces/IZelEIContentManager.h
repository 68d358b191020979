#pragma once
// The model plug-in's updating of an editorial item's frames from its content XML.

#include "host/base/HostTypes.h"
#include "host/objects/IPMUnknown.h"

#include <set>
#include <string>
#include <vector>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
XERCES_CPP_NAMESPACE_END
namespace hs {
class UIDList;
}
class KelXMLContent;

/**
    One object on the session workspace, shared by both plug-ins. Main thread only.

    The operations keep this order in both plug-ins (slots 3 to 9 after the three of IPMUnknown).
*/
class IZelEIContentManager : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A39};

    /** One overflowing tagged run. */
    struct overflow {
        hs::int32 nodeId = 0;
        hs::int32 nodeIdAgain = 0;
        /** Index of the run's end minus the index of the last character shown. */
        hs::int32 overflowLength = 0;
    };

    /** Takes ownership of the document. */
    virtual bool UpdateEiFromContent(hs::int32 documentId, XERCES_CPP_NAMESPACE::DOMDocument* content, hs::int32 mode,
                                     hs::int32 eiId, hs::int32 contentValue) = 0;
    virtual bool UpdateEis(hs::int32 documentId, hs::int32 sourceEiId, hs::int32 mode, hs::int32 targetEiId) = 0;
    virtual void GetBoxOverflowInfo(hs::int32 documentId, hs::int32 eiId, std::vector<overflow>& out) = 0;
    virtual void DuplicateEiContent(hs::int32 sourceEiId, hs::int32 targetEiId, const hs::UIDList& frames,
                                    std::set<hs::int32>& copiedNodeIds) = 0;
    virtual void RemoveEiNodes(hs::int32 eiId, const std::set<hs::int32>& nodeIds) = 0;
    /** The EI's content with one reference for the caller, or null. */
    virtual KelXMLContent* GetEiContent(hs::int32 eiId) = 0;
    virtual void SetContext(bool placePreviews, const std::wstring& archivePath, const std::wstring& previewFolder) = 0;
    virtual ~IZelEIContentManager() = default;
};
