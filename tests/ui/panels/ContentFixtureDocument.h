#pragma once
// A content fixture parsed from text, for the content view's tests.

#include "common/XercesTestEnvironment.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <memory>
#include <string>

/** Parses one fixture text; the document lives as long as the holder. */
class ContentFixtureDocument
{
public:
    explicit ContentFixtureDocument(const std::string& xml)
    {
        EnsureXercesInitialised();
        parser_ = std::make_unique<XERCES_CPP_NAMESPACE::XercesDOMParser>();
        const XERCES_CPP_NAMESPACE::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(),
                                                             "content-fixture");
        parser_->parse(source);
    }
    XERCES_CPP_NAMESPACE::DOMElement& Root() const { return *parser_->getDocument()->getDocumentElement(); }

private:
    std::unique_ptr<XERCES_CPP_NAMESPACE::XercesDOMParser> parser_;
};
