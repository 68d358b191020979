#pragma once
// The copy that the content view pastes after a copy: a subtree with fresh node ids and no text.

#include <xercesc/util/XercesDefs.hpp>

class KelXMLContent;

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

/**
    A new element of the content's document, not yet placed: the source's name and attributes, with
    "nodeid" replaced by the content's next node id (which also advances the root's "lastid"); its
    child elements cloned the same way, in order; text not copied. An element without "nodeid" is
    not cloned and its subtree is dropped: null for such a source, or without a document.
*/
XERCES_CPP_NAMESPACE::DOMElement* CloneContentElement(KelXMLContent& content,
                                                     const XERCES_CPP_NAMESPACE::DOMElement& source);
