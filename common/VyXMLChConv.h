#pragma once
// Holder that converts text between the XML parser's UTF-16 strings and the program's strings.

#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <string>
#include <string_view>

/**
    Converts one text for calls into the XML parser and back.

    The parser's XMLCh text is UTF-16 and the program's wide text holds one code point per wchar_t,
    so every constructor converts; the holder owns both forms, and the pointer and reference it
    hands out stay valid while it lives. A narrow text is read as UTF-8 (invalid sequences become
    U+FFFD). A null source gives the empty text in both forms.

    Lone surrogates pass through unchanged in both directions, so a conversion never loses a code
    unit; a wide value beyond U+10FFFF becomes U+FFFD. Not copyable.
*/
class VyXMLChConv
{
public:
    explicit VyXMLChConv(const std::wstring& text);
    explicit VyXMLChConv(const char* text);
    explicit VyXMLChConv(const XMLCh* text);
    virtual ~VyXMLChConv();

    VyXMLChConv(const VyXMLChConv&) = delete;
    VyXMLChConv& operator=(const VyXMLChConv&) = delete;

    /** Zero-terminated UTF-16 text, never null. */
    const XMLCh* GetXMLCh() const { return xmlText_.c_str(); }
    const std::wstring& GetWideText() const { return wideText_; }
    /** Length of the XML text in 16-bit units. */
    std::size_t GetLength() const { return xmlText_.size(); }

private:
    static std::u16string ToXMLCh(std::wstring_view text);
    static std::wstring ToWide(std::u16string_view text);

    std::u16string xmlText_;
    std::wstring wideText_;
};
