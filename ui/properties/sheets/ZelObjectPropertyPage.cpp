#include "ui/properties/sheets/ZelObjectPropertyPage.h"

#include "common/VyTranslations.h"

namespace
{
constexpr int kPageKind = 5;
} // namespace

ZelObjectPropertyPage::ZelObjectPropertyPage() = default;

ZelObjectPropertyPage::~ZelObjectPropertyPage() = default;

int ZelObjectPropertyPage::GetKind() const
{
    return kPageKind;
}

std::wstring ZelObjectPropertyPage::GetTitle() const
{
    return Translate(L"Page");
}

void ZelObjectPropertyPage::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    ZelObjectProperty::GetItemProperties(properties, item);
}

bool ZelObjectPropertyPage::IsEditable(const std::string& key, const ZelItem* item) const
{
    return ZelObjectProperty::IsEditable(key, item);
}
