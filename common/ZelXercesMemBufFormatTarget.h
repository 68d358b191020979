#pragma once
// Memory output of the XML serializer that keeps tabs and line breaks through a later parse.

#include <xercesc/framework/MemBufFormatTarget.hpp>

/**
    A memory buffer target that writes every tab, line feed and carriage return byte it is handed as
    the character reference "&#x9;", "&#xA;" or "&#xD;", so that attribute-value and line-end
    normalisation of a later parse leaves them intact. All other bytes are copied unchanged.

    The replacement is byte-wise and applies to markup too: it is right only for UTF-8 (or another
    ASCII-compatible encoding) with pretty-printing off, where the serializer itself writes no line
    breaks. Tabs and line breaks inside comments, processing instructions and CDATA sections become
    the literal reference text. Not copyable.
*/
class ZelXercesMemBufFormatTarget : public XERCES_CPP_NAMESPACE::MemBufFormatTarget
{
public:
    using MemBufFormatTarget::MemBufFormatTarget;

    void writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                    XERCES_CPP_NAMESPACE::XMLFormatter* const formatter) override;
};
