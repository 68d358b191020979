#pragma once
// The document work that the content tree panel asks of the content palette.

#include <xercesc/util/XercesDefs.hpp>

#include <string>

class KelXMLContent;

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

/**
    Implemented by the content palette and handed to the content tree panel, which reaches the host
    document only through it. Main thread only.
*/
class ZelContentDocumentImpl
{
public:
    virtual ~ZelContentDocumentImpl() = default;

    /** Removes the content tags of the selection; the selection suites' result. */
    virtual int UnassignSelection() = 0;
    virtual void MarkContentUsed(KelXMLContent* content) = 0;
    /** Tags the selection with the node; false when it could not. */
    virtual bool PlaceNode(XERCES_CPP_NAMESPACE::DOMElement* node, const std::wstring& tagName,
                           KelXMLContent* content) = 0;
    virtual void PlaceNodeContent(XERCES_CPP_NAMESPACE::DOMElement* node, KelXMLContent* content) = 0;
    /** Mode 10 or 0. */
    virtual void RelinkSelectionToEi(int eiId, int mode) = 0;
    virtual void AddSelectionToEi() = 0;
    virtual void RemoveSelectionFromEi() = 0;
};
