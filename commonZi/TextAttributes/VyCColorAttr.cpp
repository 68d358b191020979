/*
 * Carries a run's text colour and tint in one value, either colour, swatch UID and tint joined by
 * ":", or the tint alone for a run without a swatch. Write reads both host attributes of the run
 * and hands the text to the base, while ApplyToList parses the pending value, finds a matching
 * swatch and adds the attributes to the list. Text that does not parse raises before the list is
 * touched.
 */
#include "commonZi/TextAttributes/VyCColorAttr.h"

#include "common/VyConversions.h"
#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyCScaledAttr.h"
#include "commonZi/ZiSwatchUtils.h"
#include "host/documents/IDocument.h"
#include "host/objects/ObjectModel.h"
#include "host/textattrs/ITextAttrValue.h"

#include <typeinfo>

using namespace hs;

namespace {

constexpr ClassID kCColourClass{0x1B01};
constexpr ClassID kCTintClass{0x1B42};

PMReal ReadColourTint(const std::wstring& text)
{
    return text == L"auto" ? VyCScaledAttr::kAutoValue : VyAttrFields::ReadReal(text);
}

}  // namespace

VyCColorAttr::VyCColorAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"CCOLOR") {}

bool VyCColorAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const auto colour = QueryRunValue<ITextAttrUID>(position, kCColourClass);
    const auto tint = QueryRunValue<ITextAttrRealNumber>(position, kCTintClass);
    IDocument* target = GetDocument();
    // Both attributes must be present, and a swatch also needs a document to read its colour from.
    // Otherwise the text stays empty and nothing is written.
    if (colour && tint && (colour->Get() == kInvalidUID || target != nullptr)) {
        // Swatch 57 at tint 50 gives its colour text followed by ":57:50"; without a swatch the
        // value is just "50".
        if (colour->Get() != kInvalidUID)
            Text() = SwatchToHexColor(colour->Get(), GetUIDRef(target)) + L":" + VyAttrFields::IntText(static_cast<int32>(colour->Get())) + L":";
        const PMReal value = tint->Get();
        // The auto value is tested before the range, so it keeps its own word whatever its number.
        // The range allows a tiny rounding error at both ends; a tint such as 120 or -5 is written
        // as "100".
        if (VyCScaledAttr::IsNear(value, VyCScaledAttr::kAutoValue))
            Text() += L"auto";
        else if (value < -1e-8 || value > 100.00000001)
            Text() += L"100";
        else
            Text() += VyAttrFields::RealText(value);
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyCColorAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (!IsPending())
        return false;
    const std::vector<std::wstring> parts = SplitString(GetValue(), L":", true);
    if (parts.empty())
        throw std::bad_cast();
    UID swatch = kInvalidUID;
    PMReal tint = 0.0;
    // The tint alone is what a run without a colour swatch writes: no swatch is applied with it,
    // so that the run does not keep the colour of the text before it.
    bool withoutSwatch = false;
    if (parts.size() == 1) {
        tint = ReadColourTint(parts[0]);
        withoutSwatch = true;
    } else {
        // The UID is the second field and the colour the first, the reverse of the parameter
        // order. With only these two fields the tint stays 0.
        swatch = ResolveSwatch(parts[1], parts[0]);
        if (parts.size() > 2)
            tint = ReadColourTint(parts[2]);
    }
    const InterfacePtr<ITextAttrUID> colour(static_cast<ITextAttrUID*>(CreateObject(kCColourClass, IID_ITEXTATTRUID)));
    const InterfacePtr<ITextAttrRealNumber> tintAttribute(
        static_cast<ITextAttrRealNumber*>(CreateObject(kCTintClass, IID_ITEXTATTRREALNUMBER)));
    // Both objects are made before either is added, so the list never gets one without the other
    // for lack of an object.
    if (colour && tintAttribute) {
        // When a named colour has no swatch here, only the tint is applied and the list gets no
        // colour attribute.
        if (swatch != kInvalidUID || withoutSwatch) {
            colour->Set(swatch);
            list->ApplyAttribute(colour.get(), 0);
        }
        tintAttribute->Set(tint);
        list->ApplyAttribute(tintAttribute.get(), 0);
    }
    return true;
}
