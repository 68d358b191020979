#include "commonZi/TextAttributes/VyTextStyle.h"

#include <locale>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

using namespace hs;

VyTextStyle::VyTextStyle(IDocument* context) : paragraph_(context), character_(&fontsUsed_, context), customPI_(context) {}

VyTextStyle::~VyTextStyle() = default;

void VyTextStyle::SetContext(IDocument* context)
{
    character_.SetContext(context);
    customPI_.SetContext(context);
    paragraph_.SetContext(context);
}

void VyTextStyle::Reset()
{
    paragraph_.Reset();
    character_.Reset();
    customPI_.Reset();
}

bool VyTextStyle::WriteParagraph(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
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

void VyTextStyle::SetSource(const InterfacePtr<IPMUnknown>& source)
{
    character_.SetSource(source);
    paragraph_.SetSource(source);
    customPI_.SetSource(source);
}

bool VyTextStyle::TakeFromText(const std::wstring& key, const std::wstring& value)
{
    return paragraph_.TakeFromText(key, value) || character_.TakeFromText(key, value) || customPI_.TakeFromText(key, value);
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

void VyTextStyle::AddFontUsed(const std::wstring& family, const std::wstring& style, const std::wstring& font)
{
    fontsUsed_.emplace_back(family, style, font);
}

std::wstring UIntToText(std::uint32_t value, const char* localeName)
{
    std::wostringstream stream;
    try {
        stream.imbue(std::locale(localeName));
    } catch (const std::runtime_error&) {
        throw std::bad_cast();
    }
    stream << value;
    if (!stream)
        throw std::bad_cast();
    return stream.str();
}
