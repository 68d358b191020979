/*
 * Joins two host attributes, kerning value and kerning method, into one text and splits them
 * again. Write needs both at the position, otherwise the text stays empty; ApplyToList creates
 * both host objects before it adds either. Kerning of 0.025 is written as "25:metrics" and read
 * back as 25 / 1000 = 0.025.
 */
#include "commonZi/TextAttributes/VyCKerningAttr.h"

#include "common/VyConversions.h"
#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyCScaledAttr.h"
#include "host/objects/ObjectModel.h"
#include "host/textattrs/ITextAttrValue.h"

#include <typeinfo>

using namespace hs;

namespace {
constexpr ClassID kKerningValueClass{0x1B13};
constexpr ClassID kKerningMethodClass{0x1B07};
constexpr ClassID kKerningOptical{0x13803};
constexpr ClassID kKerningMetrics{0x3E64};
constexpr double kKerningAuto = 1e8;
}  // namespace

VyCKerningAttr::VyCKerningAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"CKERNING") {}

bool VyCKerningAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    if (GetDataBase(GetSourceRef().get()) != nullptr) {
        const auto method = QueryRunValue<ITextAttrClassID>(position, kKerningMethodClass);
        const auto value = QueryRunValue<ITextAttrRealNumber>(position, kKerningValueClass);
        if (method && value) {
            const PMReal kerning = value->Get();
            // Two marker values count as automatic when read, but "auto" is applied as
            // kKerningAuto only. They must be caught before scaling, or the marker would be
            // written as a number.
            const bool automatic = VyCScaledAttr::IsNear(kerning, VyCScaledAttr::kAutoValue) || VyCScaledAttr::IsNear(kerning, kKerningAuto);
            Text() = automatic ? L"auto" : VyAttrFields::ScaledRealText(kerning, 1000.0);
            Text() += method->Get() == kKerningOptical ? L":optical" : L":metrics";
        }
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyCKerningAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (!IsPending())
        return false;
    // A pending value that splits into no parts throws std::bad_cast, so the parts[0] below always
    // exists.
    const std::vector<std::wstring> parts = SplitString(GetValue(), L":", true);
    if (parts.empty())
        throw std::bad_cast();
    const PMReal kerning = parts[0] == L"auto" ? kKerningAuto : VyAttrFields::ReadReal(parts[0]) / 1000.0;
    // A value without a colon serves as its own method word: "25" is not "optical", so it gets
    // metrics.
    const std::wstring& methodWord = parts.size() > 1 ? parts[1] : parts[0];
    const InterfacePtr<ITextAttrRealNumber> value(
        static_cast<ITextAttrRealNumber*>(CreateObject(kKerningValueClass, IID_ITEXTATTRREALNUMBER)));
    const InterfacePtr<ITextAttrClassID> method(static_cast<ITextAttrClassID*>(CreateObject(kKerningMethodClass, IID_ITEXTATTRCLASSID)));
    if (value && method) {
        value->Set(kerning);
        method->Set(methodWord == L"optical" ? kKerningOptical : kKerningMetrics);
        list->ApplyAttribute(value.get(), 0);
        list->ApplyAttribute(method.get(), 0);
    }
    return true;
}
