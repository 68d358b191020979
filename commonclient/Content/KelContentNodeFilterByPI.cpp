/*
 * Picks processing instructions by target during a DOM traversal; the node type is tested first,
 * because the cast to a processing instruction is valid only after that test.
 */
#include "commonclient/Content/KelContentNodeFilterByPI.h"

#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/util/XMLString.hpp>

using namespace XERCES_CPP_NAMESPACE;

DOMNodeFilter::FilterAction KelContentNodeFilterByPI::acceptNode(const DOMNode* node) const
{
    if (node == nullptr || node->getNodeType() != DOMNode::PROCESSING_INSTRUCTION_NODE)
        return FILTER_REJECT;
    const auto* instruction = static_cast<const DOMProcessingInstruction*>(node);
    return XMLString::equals(instruction->getTarget(), target_) ? FILTER_ACCEPT : FILTER_REJECT;
}
