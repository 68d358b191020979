#include "commonZi/ContentManager/CVyKelXMLGenerator.h"

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "common/VyXMLChConv.h"
#include "commonZi/TextAttributes/VyTextStyle.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/documents/IDocument.h"
#include "host/objects/ObjectModel.h"
#include "host/session/IActiveContext.h"
#include "host/session/ISession.h"
#include "host/text/ITextModel.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/dom/DOMText.hpp>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// The front document of the session's active context, with a reference; null without one.
hs::InterfacePtr<hs::IDocument> QueryStyleSource()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return {};
    hs::IActiveContext* context = session->GetActiveContext();
    if (context == nullptr)
        return {};
    return hs::InterfacePtr<hs::IDocument>(context->GetContextDocument(), hs::IID_IDOCUMENT);
}

}  // namespace

CVyKelXMLGenerator::CVyKelXMLGenerator(DOMDocument* document)
    : document_(document), implementation_(DOMImplementationRegistry::getDOMImplementation(u"Core"))
{
    if (document_ == nullptr)
        CreateDocument(L"MarlixDoc");
    styleSource_ = QueryStyleSource();
}

CVyKelXMLGenerator::~CVyKelXMLGenerator()
{
    if (ownsDocument_ && document_ != nullptr)
        document_->release();
}

void CVyKelXMLGenerator::CreateDocument(const std::wstring& rootName)
{
    if (implementation_ == nullptr)
        return;
    const VyXMLChConv name(rootName);
    DOMDocument* created = implementation_->createDocument(nullptr, name.GetXMLCh(), nullptr);
    if (ownsDocument_ && document_ != nullptr)
        document_->release();
    document_ = created;
    ownsDocument_ = true;
    DOMElement* root = document_->getDocumentElement();
    root->setAttribute(u"version", u"1");
    for (const char16_t* section : {u"CONTENT", u"LAYOUT", u"INTERACTIVE", u"ENTITY"})
        root->appendChild(document_->createElement(section));
}

VyTextStyle* CVyKelXMLGenerator::CurrentStyle() const
{
    return styles_.empty() ? nullptr : styles_.back().get();
}

bool CVyKelXMLGenerator::IsSpecialCharacter(char32_t character)
{
    return character < 0x20 || character == 0x00AD || (character >= 0x2001 && character <= 0x200B) ||
           (character >= 0xE00B && character <= 0xE00F) || character == 0xFEFF || character == 0xFFFC;
}

VyTextStyle* CVyKelXMLGenerator::PushStyle(hs::ITextModel* textModel)
{
    styles_.push_back(std::make_unique<VyTextStyle>(styleSource_.get()));
    styles_.back()->SetSource(hs::InterfacePtr<hs::IPMUnknown>(textModel, hs::IID_ITEXTMODEL));
    return styles_.back().get();
}

void CVyKelXMLGenerator::PopStyle()
{
    if (!styles_.empty())
        styles_.pop_back();
}

bool CVyKelXMLGenerator::AppendMark(DOMElement* parent, const std::wstring& target, const std::wstring& data)
{
    if (document_ == nullptr || parent == nullptr)
        return false;
    const VyXMLChConv targetText(target);
    const VyXMLChConv dataText(data);
    DOMProcessingInstruction* mark = document_->createProcessingInstruction(targetText.GetXMLCh(), dataText.GetXMLCh());
    if (mark == nullptr)
        return false;
    parent->appendChild(mark);
    return true;
}

void CVyKelXMLGenerator::WriteText(const std::wstring& text, bool newline, bool hyphen, DOMElement* parent)
{
    if (document_ == nullptr || parent == nullptr)
        return;
    const VyXMLChConv content(text);
    parent->appendChild(document_->createTextNode(content.GetXMLCh()));
    if (hyphen)
        AppendMark(parent, L"HYPHEN", L"");
    if (newline)
        AppendMark(parent, L"NEWLINE", L"");
}

void CVyKelXMLGenerator::Flush(std::wstring& pending, DOMElement* parent)
{
    if (pending.empty())
        return;
    WriteText(pending, false, false, parent);
    pending.clear();
}

void CVyKelXMLGenerator::WriteTextRange(const hs::UIDRef&, const hs::RangeData&, DOMElement*, hs::int32 tagObjectType,
                                        hs::int32 tagObjectId)
{
    tagObjectType_ = tagObjectType;
    tagObjectId_ = tagObjectId;
}

void CVyKelXMLGenerator::WriteCellText(DOMElement*, hs::ITextModel*, hs::int32, hs::int32) {}

void CVyKelXMLGenerator::WriteFrameMarks(const hs::UIDRef&, DOMElement*) {}

void CVyKelXMLGenerator::WriteHyperlinkMark(DOMElement*, IDHyperlink&, int) {}

void CVyKelXMLGenerator::WriteAnchorMark(hs::int32, DOMElement*, const IDHyperlinkDestination&) {}

void CVyKelXMLGenerator::WriteSpecialCharacter(std::wstring& pending, char32_t character, DOMElement*, int,
                                               hs::ITextModel*, hs::int32)
{
    pending.push_back(static_cast<wchar_t>(character));
}

bool CVyKelXMLGenerator::WriteFootnoteMark(std::wstring&, hs::ITextModel*, hs::int32, char32_t, DOMElement*)
{
    return false;
}

void CVyKelXMLGenerator::WriteInsertionPointMark(DOMElement*, hs::ITextModel*, hs::int32) {}

void CVyKelXMLGenerator::WriteObjectReplacementMark(hs::ITextModel*, hs::int32, DOMElement*) {}

IZelModelUtils* QueryModelUtils()
{
    return QuerySessionModelUtils();
}
