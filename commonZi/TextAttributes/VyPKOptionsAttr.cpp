/*
 * Carries a paragraph's keep settings between the host and a text value of six fields. Write takes
 * five of them from the composition style and the keep mode from the run's own attribute, then
 * joins them. ApplyToList splits a pending value and hands the fields to the table.
 */
#include "commonZi/TextAttributes/VyPKOptionsAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyFieldTable.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/ITextAttrValue.h"

#include <array>

using namespace hs;

namespace {

constexpr ClassID kKeepOptionsModeClass{0x1B37};

// Row order is the field order of the value, so it must match the Join in Write; a row moved here
// alone would send a field to another host attribute.
constexpr std::array<VyFieldRow, 6> kKOptionsFields = {{
    {ClassID{0x1B39}, VyFieldKind::Int16},
    {ClassID{0x1B3A}, VyFieldKind::Int16},
    {ClassID{0x1B3B}, VyFieldKind::Int16},
    {ClassID{0x1B38}, VyFieldKind::Switch},
    {kKeepOptionsModeClass, VyFieldKind::KeepMode},
    {ClassID{0x1B40}, VyFieldKind::Switch},
}};

}  // namespace

VyPKOptionsAttr::VyPKOptionsAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PKOPTIONS") {}

bool VyPKOptionsAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    using namespace VyAttrFields;
    Text().clear();
    const InterfacePtr<ICompositionStyle> composition(QueryCompositionStyleAt(position));
    const auto keepMode = composition ? QueryRunValue<ITextAttrKeepMode>(position, kKeepOptionsModeClass) : InterfacePtr<ITextAttrKeepMode>();
    // Both sources are needed: with either missing the text stays empty, never five fields of six.
    if (composition && keepMode) {
        int16 withNext = 0;
        int16 firstLines = 0;
        int16 lastLines = 0;
        bool16 together = kFalse;
        bool16 allLines = kFalse;
        composition->GetKeeps(&withNext, &firstLines, &lastLines, &together, &allLines);
        // The keep mode sits fifth, before the all-lines switch: 2, 1, 1, together on, mode 0, all
        // lines off gives the fields 2, 1, 1, 1, 0, 0.
        Text() = Join({IntText(withNext), IntText(firstLines), IntText(lastLines), together != 0 ? L"1" : L"0",
                       IntText(keepMode->Get()), allLines != 0 ? L"1" : L"0"});
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyPKOptionsAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (IsPending())
        VyApplyFieldTable(*list, VyAttrFields::Split(GetValue()), kKOptionsFields);
    return IsPending();
}
