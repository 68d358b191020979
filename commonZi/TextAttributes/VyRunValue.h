#pragma once
// The typed value of a host attribute over the run that starts at a position.

#include "commonZi/TextAttributes/VyAttributes.h"

/** The attribute of the class over the run at the position, as its value interface I; null when
    there is no source, no run or no such attribute. */
template <class I>
hs::InterfacePtr<I> QueryRunValue(const VyAttributes& attribute, hs::int32 position, hs::uint32 attributeClass)
{
    return hs::InterfacePtr<I>(static_cast<I*>(attribute.QueryRunAttributeAt(position, hs::ClassID{attributeClass}, I::kDefaultIID)));
}
