/*
 * Puts the paragraph, character, custom PI, table and cell containers behind one object and
 * forwards calls to them, adding the rules that span several containers. Writing a paragraph can
 * restart the character container, and tables and cells start from a reset container and close
 * with an end instruction. Text read back is offered to the containers in turn, and the Apply
 * methods then bring what they hold to the host. The font records are shared with the character
 * container by address.
 */
#include "commonZi/TextAttributes/VyTextStyle.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>

#include <locale>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

using namespace hs;

namespace {

/** Ends the instructions of a table or cell ("off:table", "off:cell"). */
void AppendEndOfAttributes(XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent, const char16_t* data)
{
    // Without a document or parent there is nowhere to put the instruction, so the call does
    // nothing.
    if (document != nullptr && parent != nullptr)
        parent->appendChild(document->createProcessingInstruction(u"TATTR", data));
}

}  // namespace

// The character container receives the address of fontsUsed_, which is why that vector is declared
// first: members are built in declaration order and destroyed in reverse, so it outlives its user.
VyTextStyle::VyTextStyle(IDocument* context) : paragraph_(context), character_(&fontsUsed_, context), customPI_(context), table_(context), cell_(context)
{
}

VyTextStyle::~VyTextStyle() = default;

void VyTextStyle::SetContext(IDocument* context)
{
    character_.SetContext(context);
    customPI_.SetContext(context);
    paragraph_.SetContext(context);
    table_.SetContext(context);
    cell_.SetContext(context);
}

void VyTextStyle::Reset()
{
    // The font records are not cleared here, so they remain available for the ranges that follow.
    paragraph_.Reset();
    character_.Reset();
    table_.Reset();
    cell_.Reset();
    customPI_.Reset();
}

bool VyTextStyle::WriteParagraph(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // This depends on the callers' order: the reset has an effect on the run at the paragraph
    // start only if WriteCharacter comes after WriteParagraph.
    if (paragraph_.Write(position, document, parent))
        character_.Reset();
    return true;
}

bool VyTextStyle::WriteCharacter(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    return character_.Write(position, document, parent);
}

bool VyTextStyle::WriteCustomPI(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    return customPI_.Write(position, document, parent);
}

bool VyTextStyle::WriteTable(const InterfacePtr<ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                             XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // Values remembered from an earlier table would otherwise count as unchanged and be missing
    // from this one.
    table_.Reset();
    const bool written = table_.WriteTable(table, document, parent);
    AppendEndOfAttributes(document, parent, u"off:table");
    return written;
}

bool VyTextStyle::WriteCell(const InterfacePtr<ITableModel>& table, const GridAddress& cell, XERCES_CPP_NAMESPACE::DOMDocument* document,
                            XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    cell_.Reset();
    // The result is held back so that the end instruction can follow the cell's own output,
    // whatever that result is.
    const bool written = cell_.WriteCell(table, cell, document, parent);
    AppendEndOfAttributes(document, parent, u"off:cell");
    return written;
}

void VyTextStyle::SetSource(const InterfacePtr<IPMUnknown>& source)
{
    character_.SetSource(source);
    paragraph_.SetSource(source);
    customPI_.SetSource(source);
    table_.SetSource(source);
    cell_.SetSource(source);
}

bool VyTextStyle::TakeFromText(const std::wstring& key, const std::wstring& value)
{
    // The chain stops at the first container that takes the key, so a key known to two containers
    // reaches just the earlier one.
    return paragraph_.TakeFromText(key, value) || character_.TakeFromText(key, value) || customPI_.TakeFromText(key, value) ||
           table_.TakeFromText(key, value) || cell_.TakeFromText(key, value);
}

void VyTextStyle::ApplyParagraphStyle(int32 start, int32 length)
{
    paragraph_.ApplyNamedStyle(start, length);
}

void VyTextStyle::ApplyCharacterStyle(int32 start, int32 length)
{
    character_.ApplyNamedStyle(start, length);
}

void VyTextStyle::ApplyCustomPIStyle(int32 start, int32 length)
{
    customPI_.ApplyNamedStyle(start, length);
}

bool VyTextStyle::ApplyCharacterAttributes(const std::shared_ptr<AttributeBossList>& list)
{
    return character_.ApplyToList(list);
}

bool VyTextStyle::ApplyParagraphAttributes(const std::shared_ptr<AttributeBossList>& list)
{
    return paragraph_.ApplyToList(list);
}

bool VyTextStyle::ApplyTableAttributes(const InterfacePtr<ITableModel>& table)
{
    return table_.ApplyToTable(table);
}

bool VyTextStyle::ApplyCellAttributes(const InterfacePtr<ITableModel>& table, int32 a, int32 b)
{
    return cell_.ApplyToCell(table, a, b);
}

void VyTextStyle::AddFontUsed(const std::wstring& family, const std::wstring& style, const std::wstring& font)
{
    // Growing the vector may move its records, but the character container holds the address of
    // the vector itself, which stays the same.
    fontsUsed_.emplace_back(family, style, font);
}

std::wstring UIntToText(std::uint32_t value, const char* localeName)
{
    std::wostringstream stream;
    try {
        // The locale decides on digit grouping: 1234567 stays "1234567" under "C", while a locale
        // that groups by thousands puts separators in. An unknown name raises std::runtime_error,
        // turned into std::bad_cast below so that callers meet one type for both failures.
        stream.imbue(std::locale(localeName));
    } catch (const std::runtime_error&) {
        throw std::bad_cast();
    }
    stream << value;
    if (!stream)
        throw std::bad_cast();
    return stream.str();
}
