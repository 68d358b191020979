#pragma once
// A parsed content document for the node lookup tests.

#include "common/XercesSafeParsing.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <memory>
#include <string>

/** Parses the text on construction; the document lives as long as the object. */
class ContentTestDocument
{
public:
    explicit ContentTestDocument(const std::string& xml) : parser_(std::make_unique<xercesc::XercesDOMParser>())
    {
        ConfigureSafeParsing(*parser_);
        const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(),
                                                u"CONTENT_BUFFER_ID", false);
        parser_->parse(source);
    }

    xercesc::DOMDocument& Document() const { return *parser_->getDocument(); }
    xercesc::DOMElement& Root() const { return *parser_->getDocument()->getDocumentElement(); }

private:
    std::unique_ptr<xercesc::XercesDOMParser> parser_;
};
