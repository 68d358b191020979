#pragma once
// The node id of a content element.

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

/** The element's "nodeid" read as a decimal integer in the "C" locale, white space around it
    allowed; 0 when the attribute is missing or holds anything else ("12x", "1,2"). Never throws. */
int GetNodeId(const XERCES_CPP_NAMESPACE::DOMElement& element);

/** The same reading of any attribute of the element: 0 when missing or not a whole number. */
int GetIntAttribute(const XERCES_CPP_NAMESPACE::DOMElement& element, const XMLCh* name);
