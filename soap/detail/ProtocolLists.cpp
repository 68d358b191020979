/*
 * Raw blocks carry no record of their origin, so a block must be released with the same context,
 * or the same null, that it was allocated with, else two allocators mix.
 */
#include "soap/detail/ProtocolLists.h"

#include <cstdlib>

namespace protocol_detail {

void* AllocateRaw(struct soap* context, std::size_t bytes)
{
  if (bytes == 0)
    return nullptr;
  if (context != nullptr)
    return soap_malloc(context, bytes);
  return std::malloc(bytes);
}

void ReleaseRaw(struct soap* context, void* block)
{
  if (block == nullptr)
    return;
  if (context != nullptr)
    soap_dealloc(context, block);
  else
    std::free(block);
}

void ReleaseIntList(struct soap* context, int& count, int*& entries)
{
  ReleaseRaw(context, entries);
  entries = nullptr;
  count = 0;
}

} // namespace protocol_detail
