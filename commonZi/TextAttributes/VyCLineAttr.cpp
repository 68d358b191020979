#include "commonZi/TextAttributes/VyCLineAttr.h"

#include "common/VyConversions.h"
#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyStyle.h"
#include "commonZi/ZiSwatchUtils.h"
#include "host/documents/IDocument.h"
#include "host/objects/ObjectModel.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextAttrValue.h"

#include <cmath>
#include <optional>

using namespace hs;

namespace {

constexpr double kAutoValue = -9999.0;
constexpr double kNear = 1e-8;
constexpr uint32 kTextColourClass = 0x1B01;

std::wstring MeasureText(PMReal value)
{
    return std::abs(value - kAutoValue) <= kNear ? L"auto" : VyAttrFields::RealText(value);
}

std::wstring TintText(PMReal value)
{
    return value < -kNear || value > 100.0 + kNear ? L"100" : VyAttrFields::RealText(value);
}

std::wstring SwitchText(bool16 value)
{
    return value ? L"1" : L"0";
}

// The colour text of the run's text colour as read with the line ("CCOLOR": colour, UID, tint);
// empty when the run has no swatch or no text colour was read.
std::wstring TextColourText(const VyAttributes& line)
{
    const VyAttributes* colour = line.GetOwner() ? line.GetOwner()->FindAttribute(L"CCOLOR") : nullptr;
    if (colour == nullptr)
        return {};
    const std::vector<std::wstring> parts = SplitString(colour->GetValue(), L":", true);
    return parts.size() >= 2 ? parts.front() : std::wstring();
}

}  // namespace

VyCLineAttr::VyCLineAttr(VyStyle* owner, const wchar_t* key, const Classes& classes)
    : VyKeyedAttributes(owner, key), classes_(classes)
{
}

bool VyCLineAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const IComposedStyle* style = QueryStyleAt(position);
    if (style != nullptr && !IsOn(*style)) {
        Text() = L"off";
    } else if (style != nullptr) {
        const auto weight = QueryRunValue<ITextAttrRealNumber>(position, classes_.weight);
        const auto offset = QueryRunValue<ITextAttrRealNumber>(position, classes_.offset);
        const auto type = QueryRunValue<ITextAttrInt64>(position, classes_.type);
        const auto colour = QueryRunValue<ITextAttrUID>(position, classes_.colour);
        const auto tint = QueryRunValue<ITextAttrRealNumber>(position, classes_.tint);
        const auto overprint = QueryRunValue<ITextAttrBoolean>(position, classes_.overprint);
        const auto gapTint = QueryRunValue<ITextAttrRealNumber>(position, classes_.gapTint);
        const auto gapOverprint = QueryRunValue<ITextAttrBoolean>(position, classes_.gapOverprint);
        // The line without a colour of its own takes the run's text colour.
        std::optional<UID> swatch;
        if (colour)
            swatch = colour->Get();
        if (swatch == kInvalidUID) {
            const auto textColour = QueryRunValue<ITextAttrUID>(position, kTextColourClass);
            swatch = textColour ? std::optional<UID>(textColour->Get()) : std::nullopt;
        }
        IDocument* owner = GetDocument();
        if (weight && offset && type && swatch && tint && overprint && gapTint && gapOverprint && owner != nullptr) {
            const std::wstring colourText = *swatch == kInvalidUID ? std::wstring() : SwatchToHexColor(*swatch, GetUIDRef(owner));
            Text() = VyAttrFields::Join({L"on", MeasureText(weight->Get()), MeasureText(offset->Get()), L"0", colourText,
                                         TintText(tint->Get()), SwitchText(overprint->Get()), L"#000000",
                                         TintText(gapTint->Get()), SwitchText(gapOverprint->Get())});
        }
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyCLineAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    using namespace VyAttrFields;
    if (!IsPending())
        return false;
    const std::vector<std::wstring> parts = Split(GetValue());
    const bool on = !parts.empty() && parts.front() == L"on";
    if (!AddOnOff(*list, on) || !on)
        return true;
    const auto part = [&parts](std::size_t index) -> const std::wstring* {
        return index < parts.size() ? &parts[index] : nullptr;
    };
    // Weight and offset: "auto" applies the automatic value, so that a line after one of a set
    // weight or offset does not keep it.
    for (const auto& [index, attributeClass] : {std::pair{1u, classes_.weight}, std::pair{2u, classes_.offset}})
        if (const std::wstring* text = part(index))
            Add<ITextAttrRealNumber>(*list, ClassID{attributeClass}, *text == L"auto" ? kAutoValue : ReadReal(*text));
    // The colour part names the swatch of the line's colour by its colour text (empty: none). A
    // line without a colour of its own is written in the text colour: that colour applies none, so
    // that the line keeps following the text. The type (3) and the gap colour (7) are written as
    // constants only.
    if (const std::wstring* text = part(4)) {
        const bool ownColour = !text->empty() && *text != TextColourText(*this);
        Add<ITextAttrUID>(*list, ClassID{classes_.colour}, ownColour ? FindSwatchByColour(*text) : kInvalidUID);
    }
    if (const std::wstring* text = part(5))
        Add<ITextAttrRealNumber>(*list, ClassID{classes_.tint}, ReadReal(*text));
    if (const std::wstring* text = part(6))
        Add<ITextAttrBoolean>(*list, ClassID{classes_.overprint}, *text == L"1" ? kTrue : kFalse);
    if (const std::wstring* text = part(8))
        Add<ITextAttrRealNumber>(*list, ClassID{classes_.gapTint}, ReadReal(*text));
    if (const std::wstring* text = part(9))
        Add<ITextAttrBoolean>(*list, ClassID{classes_.gapOverprint}, *text == L"1" ? kTrue : kFalse);
    return true;
}
