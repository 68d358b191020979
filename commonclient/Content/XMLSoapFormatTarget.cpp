/*
 * Collects serializer output in a caller's buffer, replacing line breaks with character references
 * on the way. writeChars cuts its input into runs without breaks and passes runs and references to
 * Append, which has EnsureCapacity make room before it copies. Buffer pointer and length live with
 * the caller and are updated in place, while the capacity is known only here.
 */
#include "commonclient/Content/XMLSoapFormatTarget.h"

#include "common/VyException.h"

#include <stdsoap2.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr std::uint32_t kInitialCapacity = 1023;
constexpr char kEscapedLineFeed[] = "&#xA;";
constexpr char kEscapedCarriageReturn[] = "&#xD;";
// Length of either reference above without its terminating zero; both must keep the same length.
constexpr std::uint64_t kTargetEscapeLength = 5;

} // namespace

XMLSoapFormatTarget::XMLSoapFormatTarget(unsigned char** buffer, std::uint32_t* length, struct soap* context)
    : buffer_(buffer), length_(length), context_(context)
{
    *buffer_ = static_cast<unsigned char*>(Allocate(kInitialCapacity));
    capacity_ = kInitialCapacity;
}

void* XMLSoapFormatTarget::Allocate(std::uint64_t size) const
{
    void* block = context_ != nullptr ? soap_malloc(context_, static_cast<std::size_t>(size))
                                      : std::malloc(static_cast<std::size_t>(size));
    if (block == nullptr)
        ThrowVyException(VyException(std::string("OutOfMemory")));
    return block;
}

void XMLSoapFormatTarget::Free(void* block) const
{
    if (context_ != nullptr)
        soap_dealloc(context_, block);
    else
        std::free(block);
}

void XMLSoapFormatTarget::EnsureCapacity(std::uint64_t count)
{
    const std::uint64_t length = *length_;
    // Strictly below, so a write that would fill the buffer exactly also grows it: length 1000
    // plus 23 reaches 1023 and gives a capacity of 2046.
    if (length + count < capacity_)
        return;
    const std::uint64_t capacity = 2 * length + 2 * count;
    // Tested in 64 bits before allocating, so the later cast to 32 bits loses nothing.
    if (capacity > std::numeric_limits<std::uint32_t>::max())
        ThrowVyException(VyException(std::string("OutOfMemory")));
    auto* block = static_cast<unsigned char*>(Allocate(capacity));
    if (*buffer_ != nullptr) {
        // Copies the whole old capacity, which fits because the new one is at least twice as
        // large.
        std::memcpy(block, *buffer_, capacity_);
        Free(*buffer_);
    }
    *buffer_ = block;
    capacity_ = static_cast<std::uint32_t>(capacity);
}

void XMLSoapFormatTarget::Append(const void* bytes, std::uint64_t count)
{
    if (count == 0)
        return;
    EnsureCapacity(count);
    std::memcpy(*buffer_ + *length_, bytes, static_cast<std::size_t>(count));
    *length_ += static_cast<std::uint32_t>(count);
}

void XMLSoapFormatTarget::writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                                     XERCES_CPP_NAMESPACE::XMLFormatter* const)
{
    XMLSize_t runStart = 0;
    for (XMLSize_t i = 0; i < count; ++i) {
        if (toWrite[i] != '\n' && toWrite[i] != '\r')
            continue;
        Append(toWrite + runStart, i - runStart);
        // For "a\nb" the appended pieces are "a", "&#xA;" and "b"; two breaks in a row give an
        // empty run, which Append ignores.
        Append(toWrite[i] == '\n' ? kEscapedLineFeed : kEscapedCarriageReturn, kTargetEscapeLength);
        runStart = i + 1;
    }
    Append(toWrite + runStart, count - runStart);
}
