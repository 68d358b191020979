#pragma once
// Reading one typed value from a composed style (host-internal).

#include "host/objects/InterfacePtr.h"
#include "host/textattrs/IComposedStyle.h"

namespace hs::textattrs {

// The value of the class's attribute in force (or its default); the type's zero when the style
// cannot give it.
template <class I>
typename I::ValueType StyleValue(const IComposedStyle* style, uint32 attributeClass) {
  if (!style) return typename I::ValueType{};
  InterfacePtr<I> value(static_cast<I*>(style->QueryAttribute(ClassID(attributeClass), I::kDefaultIID)));
  return value ? value->Get() : typename I::ValueType{};
}

}  // namespace hs::textattrs
