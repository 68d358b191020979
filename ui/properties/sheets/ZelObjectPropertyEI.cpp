#include "ui/properties/sheets/ZelObjectPropertyEI.h"

#include "common/VyTranslations.h"
#include "soap/Commands/SCGetDefAuxDataEI.h"
#include "soap/Commands/SCGetEIs.h"

namespace
{
constexpr int kEiKind = 6;
} // namespace

ZelObjectPropertyEI::ZelObjectPropertyEI()
{
    BuildFilterFields();
}

ZelObjectPropertyEI::~ZelObjectPropertyEI() = default;

int ZelObjectPropertyEI::GetKind() const
{
    return kEiKind;
}

std::wstring ZelObjectPropertyEI::GetTitle() const
{
    return Translate(L"Entity Information");
}

void ZelObjectPropertyEI::Search(const std::vector<ZelFilterCondition>& conditions, VyItemsList& list)
{
    SCGetEIs command;
    RunSearch(command, [&command](SDFilterParameter& row) { command.AddRecordParam0(row); }, conditions, list,
              kAuxDataFilterKey);
}

void ZelObjectPropertyEI::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    ZelObjectProperty::GetItemProperties(properties, item);
}

void ZelObjectPropertyEI::BuildFilterFields()
{
    SCGetDefAuxDataEI definitions;
    AddAuxDataFilterFields(definitions, kAuxDataFilterKey);
}

bool ZelObjectPropertyEI::IsEditable(const std::string& key, const ZelItem* item) const
{
    return ZelObjectProperty::IsEditable(key, item);
}
