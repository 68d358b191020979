#pragma once
// Collects the processing instructions that keyed text attributes append to an element.

#include "common/VyXMLChConv.h"
#include "common/XercesTestEnvironment.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

/** The instructions that attributes write go to one element of a DOM document. */
class InstructionCollector
{
public:
    using Instructions = std::vector<std::pair<std::wstring, std::wstring>>;

    InstructionCollector()
    {
        EnsureXercesInitialised();
        document_.reset(XERCES_CPP_NAMESPACE::DOMImplementationRegistry::getDOMImplementation(u"LS")
                            ->createDocument(nullptr, u"TEXT", nullptr));
    }
    XERCES_CPP_NAMESPACE::DOMDocument* Document() const { return document_.get(); }
    XERCES_CPP_NAMESPACE::DOMElement* Parent() const { return document_->getDocumentElement(); }
    /** The instructions written since the last call. */
    Instructions Take()
    {
        Instructions result;
        while (auto* node = Parent()->getFirstChild()) {
            const auto* pi = static_cast<XERCES_CPP_NAMESPACE::DOMProcessingInstruction*>(node);
            result.emplace_back(VyXMLChConv(pi->getTarget()).GetWideText(), VyXMLChConv(pi->getData()).GetWideText());
            Parent()->removeChild(node)->release();
        }
        return result;
    }

private:
    std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument> document_;
};
