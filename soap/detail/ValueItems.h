#pragma once
// Shared steps of the value item classes: copies in a context or on the heap, and text forms.

#include <string>

#include "soapH.h"

namespace protocol_detail {

/// A new item of class T holding a copy of the source's value, made by `create` in `context` (owned
/// by it) or on the heap when `context` is null (owned by the caller). Null when allocation fails.
template <class T>
xsd__anyType* CloneValueItem(const T& source, struct soap* context, T* (*create)(struct soap*, int))
{
  T* copy = create(context, -1);
  if (copy != nullptr)
    copy->__item = source.__item;
  return copy;
}

/// A copy of `source` as its own class T, made by its Clone in `context` (on the heap without one);
/// null for null.
template <class T>
T* CloneInto(const T* source, struct soap* context)
{
  return source != nullptr ? static_cast<T*>(source->Clone(context)) : nullptr;
}

/// The value written to a wide stream imbued with the "C" locale in fixed notation, read back as one
/// whitespace-delimited word: -7, 1.500000, 1 for true. Empty when the stream fails.
std::wstring FormatClassic(int value);
std::wstring FormatClassic(double value);
std::wstring FormatClassic(float value);
std::wstring FormatClassic(bool value);

} // namespace protocol_detail
