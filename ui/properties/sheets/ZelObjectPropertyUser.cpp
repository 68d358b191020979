/*
 * Adds the login name to the base rows of a user. The dynamic_cast gives null for a null item or
 * another class, and the kind must also be 13; otherwise the list stays untouched. Editing is left
 * to the inherited IsEditable.
 */
#include "ui/properties/sheets/ZelObjectPropertyUser.h"

#include "common/VyTranslations.h"
#include "ui/browser/ZelItemUser.h"

namespace
{
constexpr int kUserKind = 13;
} // namespace

ZelObjectPropertyUser::ZelObjectPropertyUser() = default;

ZelObjectPropertyUser::~ZelObjectPropertyUser() = default;

int ZelObjectPropertyUser::GetKind() const
{
    return kUserKind;
}

std::wstring ZelObjectPropertyUser::GetTitle() const
{
    return Translate(L"User");
}

void ZelObjectPropertyUser::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    const auto* user = dynamic_cast<const ZelItemUser*>(item);
    if (user == nullptr || user->GetKind() != kUserKind)
        return;
    ZelObjectProperty::GetItemProperties(properties, item);
    properties.emplace_back(ZelProperty::TextType, Translate(L"Login"), "User.Login", IsEditable("User.Login", item),
                            user->GetData().login, true, false);
}
