/*
 * Converts one real attribute of a run to text and back: writing multiplies into the unit of the
 * text, applying divides the pending text by the same factor.
 */
#include "commonZi/TextAttributes/VyCScaledAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/objects/ObjectModel.h"
#include "host/textattrs/ITextAttrValue.h"

#include <cmath>

using namespace hs;

VyCScaledAttr::VyCScaledAttr(VyStyle* owner, const wchar_t* key, ClassID attributeClass, double factor)
    : VyKeyedAttributes(owner, key), attributeClass_(attributeClass), factor_(factor)
{
}

bool VyCScaledAttr::IsNear(PMReal value, double to)
{
    return std::abs(value - to) <= 1e-8;
}

bool VyCScaledAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    if (GetDataBase(GetSourceRef().get()) != nullptr) {
        const auto value = QueryRunValue<ITextAttrRealNumber>(position, attributeClass_);
        // The automatic value is tested before scaling, so -9999 becomes "auto" and never a scaled
        // number.
        if (value)
            Text() = IsNear(value->Get(), kAutoValue) ? L"auto" : VyAttrFields::ScaledRealText(value->Get(), factor_);
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyCScaledAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (IsPending()) {
        // With the factor 1000, "25" applies 0.025; "auto" skips the division and applies -9999
        // itself.
        const PMReal value = GetValue() == L"auto" ? kAutoValue : VyAttrFields::ReadReal(GetValue()) / factor_;
        VyAttrFields::Add<ITextAttrRealNumber>(*list, attributeClass_, value);
    }
    return IsPending();
}
