#pragma once
// List members of the protocol classes: resizing and releasing them in their owner's domain.

#include <cassert>
#include <cstddef>

#include "soapH.h"

namespace protocol_detail {

/// Raw memory (pointer and int arrays): from `context` when there is one, else from the C heap.
/// Null for 0 bytes or when the allocation fails.
void* AllocateRaw(struct soap* context, std::size_t bytes);
/// Returns memory of AllocateRaw to where it came from; null is ignored.
void ReleaseRaw(struct soap* context, void* block);

/// Deletes one entry: removed from `context` (the runtime's single-object removal) when there is
/// one, else destroyed through delete. Null is ignored.
template <class T>
void DeleteEntry(struct soap* context, T* entry)
{
  if (entry == nullptr)
    return;
  if (context != nullptr)
    soap_delete(context, entry);
  else
    delete entry;
}

/// Sets the number of entries of a list of objects to n: nothing when n equals the count;
/// otherwise a new pointer array, the first min(count, n) entries moved over, the entries beyond n
/// deleted, the old array released and new entries made by `create` (in `context`, else on the
/// heap). When the new array cannot be allocated the list is left as it was.
template <class T>
void ResizeObjectList(struct soap* context, int& count, T**& entries, int n,
                      T* (*create)(struct soap*, int))
{
  assert(n >= 0 && "a list cannot have a negative number of entries");
  if (n == count)
    return;
  const int old = entries != nullptr ? count : 0;
  T** resized = n > 0 ? static_cast<T**>(AllocateRaw(context, sizeof(T*) * n)) : nullptr;
  if (n > 0 && resized == nullptr)
    return;
  int i = 0;
  for (; i < old && i < n; ++i)
    resized[i] = entries[i];
  for (int k = n; k < old; ++k)
    DeleteEntry(context, entries[k]);
  ReleaseRaw(context, entries);
  for (; i < n; ++i)
    resized[i] = create(context, -1);
  entries = resized;
  count = n;
}

/// Releases an int list (to `context`, else the C heap) and sets its count to 0.
void ReleaseIntList(struct soap* context, int& count, int*& entries);

} // namespace protocol_detail
