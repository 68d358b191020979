#pragma once
// Test support: heap arrays and answers built by hand, as a server call would attach them.

#include "soapH.h"

namespace command_test {

/// The context argument of records made on the heap.
inline struct soap* const kHeap = nullptr;

/// A heap array of `size` null slots; its owner deletes it (with its items).
inline vys__array* HeapArray(int size)
{
  auto* array = new vys__array;
  array->Resize(size);
  return array;
}

/// A heap answer whose data array has `size` null slots; a command that receives it deletes it.
inline vys__CResponseData* HeapResponse(int size)
{
  auto* response = new vys__CResponseData;
  response->mData = HeapArray(size);
  return response;
}

/// Stores `item` in slot i of a heap array, which takes it over (no copy).
inline void Put(vys__array* array, int i, xsd__anyType* item)
{
  xsd__anyType** slot = array->GetItemSlot(i);
  vys__array::DeleteItem(*slot);
  *slot = item;
}

} // namespace command_test
