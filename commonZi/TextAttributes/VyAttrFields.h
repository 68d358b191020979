#pragma once
// Shared steps of the keyed attributes: fields of a value, strict "C"-locale numbers, the written
// form of numbers, and adding one host attribute to a list.

#include "host/base/HostTypes.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/text/AttributeBossList.h"

#include <string>
#include <vector>

namespace VyAttrFields {

/** The fields of a value split at ":", empty fields kept in their place; none for an empty value. */
std::vector<std::wstring> Split(const std::wstring& value);
/** The fields joined by ":". */
std::wstring Join(const std::vector<std::wstring>& fields);

/** A whole 32-bit integer or real in the "C" locale (white space around allowed); anything else
    raises std::bad_cast. */
hs::int32 ReadInt(const std::wstring& field);
double ReadReal(const std::wstring& field);

std::wstring IntText(hs::int32 value);
/** The host's shortest round-trip form of the real. */
std::wstring RealText(hs::PMReal value);
/** The real times the factor, rounded to 9 decimal places first, so that 0.07 x 100 gives "7". */
std::wstring ScaledRealText(hs::PMReal value, double factor);

/** Creates an attribute of the class, sets the value through I and adds it to the list. False
    when the object cannot be made (nothing is added). */
template <class I>
bool Add(hs::AttributeBossList& list, hs::ClassID attributeClass, const typename I::ValueType& value)
{
    hs::InterfacePtr<I> attribute(static_cast<I*>(hs::CreateObject(attributeClass, I::kDefaultIID)));
    if (!attribute)
        return false;
    attribute->Set(value);
    list.ApplyAttribute(attribute.get(), 0);
    return true;
}

}  // namespace VyAttrFields
