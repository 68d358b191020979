/*
 * Cuts the input into runs of ordinary bytes and hands each run, and the reference for each byte
 * between runs, to the base class in input order.
 */
#include "common/ZelXercesMemBufFormatTarget.h"

namespace {

// The character reference written for a byte, or null when the byte is copied as it is.
const char* ReferenceFor(XMLByte byte)
{
    switch (byte) {
    case 0x09:
        return "&#x9;";
    case 0x0A:
        return "&#xA;";
    case 0x0D:
        return "&#xD;";
    default:
        return nullptr;
    }
}

// Holds for all three references; one of another length would be cut short or read past its end.
constexpr XMLSize_t kReferenceLength = 5;

} // namespace

void ZelXercesMemBufFormatTarget::writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                                             XERCES_CPP_NAMESPACE::XMLFormatter* const formatter)
{
    XMLSize_t runStart = 0;
    for (XMLSize_t i = 0; i < count; ++i) {
        const char* reference = ReferenceFor(toWrite[i]);
        if (reference == nullptr)
            continue;
        // With "a", tab, "b" this writes "a", then the reference, and the tail after the loop
        // writes "b".
        if (i > runStart)
            MemBufFormatTarget::writeChars(toWrite + runStart, i - runStart, formatter);
        MemBufFormatTarget::writeChars(reinterpret_cast<const XMLByte*>(reference), kReferenceLength,
                                       formatter);
        runStart = i + 1;
    }
    if (count > runStart)
        MemBufFormatTarget::writeChars(toWrite + runStart, count - runStart, formatter);
}
