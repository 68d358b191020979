#pragma once
// Keeps the alternative text of AI image frames in step with the edited description in the content.

#include <xercesc/util/XercesDefs.hpp>

#include <string>

class KelDocument;

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

/** The "nodeid" of the parent's first child element whose "isAIImage" is exactly "true", as a whole
    decimal number ("C" locale); 0 without such a child, when it is not a number, or for null. */
int FindAiImageNodeId(const XERCES_CPP_NAMESPACE::DOMElement* parent);

/**
    Gives the first frame of the spreads, then of the master spreads (groups and inline frames
    included) whose EI id and tag index are these the UTF-8 text as its alternative text. False,
    and nothing changed, when no frame matches.
*/
bool SetAiImageDescription(const KelDocument& document, int eiId, int nodeId, const std::string& utf8);
