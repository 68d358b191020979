#pragma once
// A parsed content node for the content updater's tests.

#include "ContentManagerTestSupport.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <memory>
#include <string>

namespace content_updater_test_support {

/** A parsed XML text; the root is null when it does not parse. */
class ParsedNode
{
public:
    explicit ParsedNode(const std::string& xml)
    {
        content_manager_test::InitialiseXmlOnce();
        parser_ = std::make_unique<XERCES_CPP_NAMESPACE::XercesDOMParser>();
        XERCES_CPP_NAMESPACE::MemBufInputSource input(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "node");
        try {
            parser_->parse(input);
        } catch (...) {
            return;
        }
        if (parser_->getErrorCount() == 0 && parser_->getDocument() != nullptr)
            root_ = parser_->getDocument()->getDocumentElement();
    }
    XERCES_CPP_NAMESPACE::DOMElement* Root() const { return root_; }

private:
    std::unique_ptr<XERCES_CPP_NAMESPACE::XercesDOMParser> parser_;
    XERCES_CPP_NAMESPACE::DOMElement* root_ = nullptr;
};

}  // namespace content_updater_test_support
