#pragma once
// Text XML for the reader and updater tests: a parsed document, hand-built instructions, a story
// in a fresh document and what its runs carry.

#include "common/VyXMLChConv.h"
#include "common/XercesTestEnvironment.h"
#include "host/base/WideString.h"
#include "host/documents/IDocument.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <memory>
#include <string>

namespace text_xml_test {

/** A parsed XML text; the root is null when it does not parse. */
class ParsedXml {
public:
    explicit ParsedXml(const std::string& xml)
    {
        EnsureXercesInitialised();
        parser_ = std::make_unique<XERCES_CPP_NAMESPACE::XercesDOMParser>();
        parser_->setDoNamespaces(false);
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

/** An empty DOM document that makes instructions. */
class InstructionMaker {
public:
    InstructionMaker()
    {
        EnsureXercesInitialised();
        document_.reset(XERCES_CPP_NAMESPACE::DOMImplementationRegistry::getDOMImplementation(u"LS")
                            ->createDocument(nullptr, u"NODE", nullptr));
    }
    XERCES_CPP_NAMESPACE::DOMProcessingInstruction* Make(const std::wstring& target, const std::wstring& data)
    {
        return document_->createProcessingInstruction(VyXMLChConv(target).GetXMLCh(), VyXMLChConv(data).GetXMLCh());
    }

private:
    std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument> document_;
};

/** A document with one story holding only its final character. */
class StoryDocument {
public:
    StoryDocument() : text_(doc_), story_(text_.AddStory()) {}
    hs::DocBuilder& Builder() { return doc_; }
    hs::InterfacePtr<hs::IDocument> Document() const { return hs::InterfacePtr<hs::IDocument>(doc_.GetDocument(), hs::IID_IDOCUMENT); }
    hs::InterfacePtr<hs::ITextModel> Model() const { return text_.Model(story_); }
    hs::UIDRef Story() const { return hs::UIDRef(doc_.GetDataBase(), story_); }
    /** The story's text in UTF-16 units, its final character included. */
    std::u16string Text() const
    {
        const hs::InterfacePtr<hs::ITextModel> model = Model();
        std::u16string text;
        for (hs::int32 i = 0; i < model->TotalLength(); ++i)
            text.push_back(model->GetUnit(i));
        return text;
    }
    /** For each unit of the story but the final one, '1' when it carries an override of the strand. */
    std::string Overrides(hs::ClassID strand) const
    {
        const hs::InterfacePtr<hs::ITextModel> model = Model();
        const hs::InterfacePtr<hs::IAttributeStrand> attributes(static_cast<hs::IAttributeStrand*>(model->QueryStrand(strand, hs::IID_IATTRIBUTESTRAND)));
        std::string marks;
        for (hs::int32 i = 0; i + 1 < model->TotalLength(); ++i) {
            const auto list = attributes ? attributes->GetLocalOverrides(i) : nullptr;
            marks.push_back(list && list->CountBosses() > 0 ? '1' : '0');
        }
        return marks;
    }

private:
    hs::DocBuilder doc_;
    hs::TextBuilder text_;
    hs::UID story_;
};

}  // namespace text_xml_test
