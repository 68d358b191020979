/*
 * Lists an advert's properties and builds the advert filter fields. GetItemProperties lets the
 * base append the common properties first, then adds the advert's own fields and last the custom
 * fields of its CE. Each editable flag comes from the inherited IsEditable, since this sheet has
 * no rule of its own. The filter fields are filled during construction and do not depend on an
 * item.
 */
#include "ui/properties/sheets/ZelObjectPropertyAd.h"

#include <fmt/format.h>

#include "common/VyTranslations.h"
#include "session/ZelCEManager.h"
#include "ui/browser/ZelItemPublicity.h"

namespace
{
constexpr int kAdvertKind = 9;
} // namespace

ZelObjectPropertyAd::ZelObjectPropertyAd()
{
    BuildFilterFields();
}

ZelObjectPropertyAd::~ZelObjectPropertyAd() = default;

int ZelObjectPropertyAd::GetKind() const
{
    return kAdvertKind;
}

std::wstring ZelObjectPropertyAd::GetTitle() const
{
    return Translate(L"Advert");
}

void ZelObjectPropertyAd::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    // The cast gives null for a null item as well as for another class, so one test covers both.
    // The kind is checked too, because the class alone does not prove it.
    const auto* advert = dynamic_cast<const ZelItemPublicity*>(item);
    if (advert == nullptr || advert->GetKind() != kAdvertKind)
        return;
    ZelObjectProperty::GetItemProperties(properties, item);
    const ZelItemPublicity::Data& data = advert->GetData();
    const auto addText = [&](const std::string& key, const std::wstring& label, const std::wstring& value) {
        properties.emplace_back(ZelProperty::TextType, label, key, IsEditable(key, item), value, true, false);
    };
    const auto addNumber = [&](const std::string& key, const wchar_t* label, int value) {
        properties.emplace_back(ZelProperty::IntegerType, Translate(label), key, IsEditable(key, item), value, true,
                                false);
    };

    addText("Ad.Code", Translate(L"Code"), data.codeText);
    addNumber("Ad.HUnit", L"Horizontal Unit", data.horizontalUnit);
    addNumber("Ad.Width", L"Width", data.width);
    addNumber("Ad.VUnit", L"Vertical Unit", data.verticalUnit);
    addNumber("Ad.Height", L"Height", data.height);
    addText("Ad.File", Translate(L"File"), data.file);
    addText("Ad.Observations", Translate(L"Observations"), advert->GetObservations());
    addNumber("Ad.Folio", L"Folio", data.folio);
    addNumber("Ad.Color", L"Color", data.colour);
    // The ids are the stored values: an advert whose odd/even value is 2 shows "Even".
    ZelProperty::Choices oddEven;
    ZelProperty::AddPropertyChoice(oddEven, 0, Translate(L"None"));
    ZelProperty::AddPropertyChoice(oddEven, 1, Translate(L"Odd"));
    ZelProperty::AddPropertyChoice(oddEven, 2, Translate(L"Even"));
    properties.emplace_back(std::move(oddEven), ZelProperty::ListType, Translate(L"Odd Even"), "Ad.OddEven",
                            IsEditable("Ad.OddEven", item), advert->GetOddEven(), true, false);

    // Keys use the position while values are looked up by definition id. With three definitions
    // and no value for the second, the keys are "Ad.field_0" and "Ad.field_2", so code that maps a
    // key back must index this same list.
    const auto& definitions = ZelCEManager::GetInstance().GetDefAuxDataPublicity(advert->GetCEId());
    for (std::size_t position = 0; position < definitions.size(); ++position) {
        ZelItemPublicity::Field field;
        if (!advert->GetField(definitions[position].GetId(), field))
            continue;
        addText(fmt::format("Ad.field_{:d}", position), definitions[position].GetName(), field.value);
    }
}

void ZelObjectPropertyAd::BuildFilterFields()
{
    const auto addText = [this](const char* key, const wchar_t* label) {
        AddFilterField(ZelProperty(ZelProperty::TextType, Translate(label), key, true, std::wstring(), true, false));
    };
    const auto addNumber = [this](const char* key, const wchar_t* label) {
        AddFilterField(ZelProperty(ZelProperty::IntegerType, Translate(label), key, true, 0, true, false));
    };
    addText("Code", L"Code");
    addNumber("Width", L"Width");
    addNumber("Height", L"Height");
    addText("Observations", L"Observations");
    addNumber("Folio", L"Folio");
    addNumber("Color", L"Color");
    // Odd/even is a plain integer here, without the choice list that the item's property offers.
    addNumber("OddEven", L"Odd Even");
}
