/*
 * Holds the behaviour that the keyed attributes share. On the writing side a subclass fills the
 * text and calls the base Write, which appends an instruction only for a change and then remembers
 * the text as the known value. On the reading side TakeValue stores into that same known value and
 * raises the pending flag, which ApplyToList overrides test. The remaining methods look up styles,
 * run attributes and swatches, starting from the source given to SetSource or from the current
 * document. A source must therefore be set before anything is rendered from a position.
 */
#include "commonZi/TextAttributes/VyAttributes.h"

#include "common/VyConversions.h"
#include "common/VyXMLChConv.h"
#include "common/VyXMLUtils.h"
#include "commonZi/TextAttributes/VyStyle.h"
#include "commonZi/ZiSwatchUtils.h"
#include "host/documents/IDocument.h"
#include "host/objects/ObjectModel.h"
#include "host/session/IActiveContext.h"
#include "host/session/ISession.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/IListStyle.h"
#include "host/textattrs/ITextScanner.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>

using namespace hs;

namespace {

// "?>" would end the instruction early; it is written with a space between.
std::wstring SafeInstructionData(std::wstring data)
{
    // The search resumes 3 characters on, past the "?", the new space and the ">". "a?>b" becomes
    // "a? >b".
    for (std::size_t at = data.find(L"?>"); at != std::wstring::npos; at = data.find(L"?>", at + 3))
        data.insert(at + 1, 1, L' ');
    return data;
}

}  // namespace

VyAttributes::VyAttributes(VyStyle* owner, const wchar_t* key) : owner_(owner), key_(key) {}

VyAttributes::~VyAttributes() = default;

void VyAttributes::Reset()
{
    // With the known value empty, the next Write repeats its text even if it was the last one
    // written. valueInForce_ is left alone on purpose, because instructions already in the output
    // still affect the reader and WriteNone must be able to end them.
    value_.clear();
    pending_ = false;
}

bool VyAttributes::Write(int32, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // Empty text never counts as a difference, so a run that renders nothing leaves the known
    // value standing. The value is updated only after the append succeeds; after a failure the
    // same text is tried again at the next call.
    if (!DiffersFromValue(text_) || !AppendInstruction(document, parent, key_, text_))
        return false;
    value_ = text_;
    valueInForce_ = true;
    return true;
}

bool VyAttributes::WriteNone(XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // Clearing the known value as well lets the same text be written again later: "3", no value,
    // "3" gives three instructions, the middle one empty. A second run without a value in a row
    // writes nothing.
    text_.clear();
    if (!valueInForce_ || !AppendInstruction(document, parent, key_, text_))
        return false;
    value_.clear();
    valueInForce_ = false;
    return true;
}

bool VyAttributes::AppendInstruction(XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent,
                                     const wchar_t* target, const std::wstring& data)
{
    if (document == nullptr || parent == nullptr)
        return false;
    const VyXMLChConv targetText(target);
    // Invalid characters are stripped first, since removing one that stood between "?" and ">"
    // would create a new "?>" that the second step must still break up.
    const VyXMLChConv dataText(SafeInstructionData(StripInvalidXmlChars(std::wstring_view(data))));
    parent->appendChild(document->createProcessingInstruction(targetText.GetXMLCh(), dataText.GetXMLCh()));
    return true;
}

void VyAttributes::SetSource(InterfacePtr<IPMUnknown> source)
{
    source_ = std::move(source);
}

bool VyAttributes::TakeFromText(const std::wstring&, const std::wstring&)
{
    return false;
}

bool VyAttributes::ApplyToList(std::shared_ptr<AttributeBossList>)
{
    return false;
}

bool VyAttributes::DiffersFromValue(const std::wstring& text) const
{
    return !text.empty() && text != value_;
}

void VyAttributes::TakeValue(const std::wstring& value)
{
    // Even an empty value becomes pending, so overrides of ApplyToList must cope with empty text.
    value_ = value;
    pending_ = true;
}

IDocument* VyAttributes::GetContextDocument() const
{
    return owner_ ? owner_->GetContext() : nullptr;
}

IDocument* VyAttributes::GetDocument() const
{
    // The owner's context wins over the active document, so that swatch UIDs are looked up in the
    // document being worked on even when another one is in front.
    if (IDocument* context = GetContextDocument())
        return context;
    ISession* session = GetExecutionContextSession();
    IActiveContext* active = session ? session->GetActiveContext() : nullptr;
    IPMUnknown* front = active ? active->GetContextDocument() : nullptr;
    // The active context holds the document; no reference is kept here.
    const InterfacePtr<IDocument> document(front, IID_IDOCUMENT);
    return document.get();
}

ITextScanner* VyAttributes::QueryScanner() const
{
    if (!source_)
        return nullptr;
    InterfacePtr<ITextScanner> scanner(source_.get(), IID_ITEXTSCANNER);
    // The local pointer gives up its reference here, so the caller must release the scanner, as
    // the methods below do by holding it in an InterfacePtr.
    return scanner.forget();
}

IComposedStyle* VyAttributes::QueryStyleAt(int32 position, int32* length) const
{
    const InterfacePtr<ITextScanner> scanner(QueryScanner());
    int32 runLength = 0;
    IComposedStyle* style = scanner ? scanner->QueryStyleAt(position, &runLength) : nullptr;
    // The length is set on every path, so a caller gets 0 and not a stale number when there is no
    // source or style.
    if (length != nullptr)
        *length = style ? runLength : 0;
    return style;
}

ICompositionStyle* VyAttributes::QueryCompositionStyleAt(int32 position) const
{
    InterfacePtr<ICompositionStyle> composition(QueryStyleAt(position), IID_ICOMPOSITIONSTYLE);
    return composition.forget();
}

IListStyle* VyAttributes::QueryListStyleAt(int32 position) const
{
    InterfacePtr<IListStyle> list(QueryStyleAt(position), IID_ILISTSTYLE);
    return list.forget();
}

IPMUnknown* VyAttributes::QueryRunAttributeAt(int32 position, ClassID attributeClass, PMIID iid) const
{
    const InterfacePtr<ITextScanner> scanner(QueryScanner());
    if (!scanner)
        return nullptr;
    int32 length = 0;
    // The run length is needed for the range below: a run of 5 characters at position 10 is asked
    // for as 10 to 15. An empty run has no range to ask for.
    if (scanner->QueryStyleAt(position, &length) == nullptr || length <= 0)
        return nullptr;
    const InterfacePtr<IPMUnknown> attribute(scanner->QueryAttributeAt(position, position + length, attributeClass, 0, 0));
    // The value interface takes its own reference, which outlives the attribute pointer released
    // on return.
    InterfacePtr<IPMUnknown> value(attribute.get(), iid);
    return value.forget();
}

UID VyAttributes::FindSwatchByColour(const std::wstring& colour) const
{
    return FindSwatchInDocument(GetDocument(), colour);
}

UID VyAttributes::FindSwatchInDocument(IDocument* document, const std::wstring& colour)
{
    if (document == nullptr)
        return kInvalidUID;
    return FindSwatchByColorText(GetUIDRef(document), colour);
}

UID VyAttributes::ResolveSwatch(const std::wstring& uidText, const std::wstring& colour) const
{
    // The UID is parsed before the document is looked up, so malformed text raises even when no
    // document is open.
    const UID stored = static_cast<UID>(ParseLongForLocale(uidText, "C"));
    IDocument* document = GetDocument();
    // A UID has meaning only within its own database. If the text says 120 but swatch 120 here has
    // another colour, the colour decides and the swatch list is searched.
    if (document != nullptr && SwatchToHexColor(stored, GetUIDRef(document)) == colour)
        return stored;
    return FindSwatchByColour(colour);
}

std::wstring VyAttributes::ColourTextOrAuto(UID swatch) const
{
    IDocument* document = GetDocument();
    // "auto" is also the answer when there is no document to look the swatch up in.
    if (swatch == kInvalidUID || document == nullptr)
        return L"auto";
    return SwatchToHexColor(swatch, GetUIDRef(document));
}
