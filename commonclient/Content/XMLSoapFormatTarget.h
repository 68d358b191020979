#pragma once
// Output target of the XML serializer that fills a caller's memory buffer for the server or a stream.

#include <xercesc/framework/XMLFormatter.hpp>

#include <cstdint>

struct soap;

/**
    Appends what the serializer writes to the caller's buffer, writing every line feed as "&#xA;" and
    every carriage return as "&#xD;", so that they survive the parse on the other side. Nothing is
    added at the end: the buffer holds exactly *length bytes, without terminator.

    The constructor allocates 1023 bytes into *buffer (from the SOAP context when one is given, else
    with the C allocator) and leaves *length as the caller set it; the buffer grows by doubling with
    the same allocator. The caller owns the buffer afterwards: it frees it with free(), or leaves it
    to the SOAP context. A size beyond 32 bits, or a failed allocation, raises VyException
    "OutOfMemory". Not copyable.
*/
class XMLSoapFormatTarget : public XERCES_CPP_NAMESPACE::XMLFormatTarget
{
public:
    XMLSoapFormatTarget(unsigned char** buffer, std::uint32_t* length, struct soap* context);
    ~XMLSoapFormatTarget() override = default;
    XMLSoapFormatTarget(const XMLSoapFormatTarget&) = delete;
    XMLSoapFormatTarget& operator=(const XMLSoapFormatTarget&) = delete;

    void writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                    XERCES_CPP_NAMESPACE::XMLFormatter* const formatter) override;
    void flush() override {}

    /** Copies count bytes to the end of the buffer, growing it first when needed. */
    void Append(const void* bytes, std::uint64_t count);
    /** Grows the buffer to 2 × length + 2 × count unless length + count is below the capacity. */
    void EnsureCapacity(std::uint64_t count);

    std::uint32_t GetCapacity() const { return capacity_; }

private:
    void* Allocate(std::uint64_t size) const;
    void Free(void* block) const;

    unsigned char** buffer_;
    std::uint32_t* length_;
    struct soap* context_;
    std::uint32_t capacity_ = 0;
};
