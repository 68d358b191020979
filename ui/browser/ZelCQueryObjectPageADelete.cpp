/*
 * Takes its rows from the page catalogue, so a row added or renumbered there changes this
 * catalogue as well.
 */
#include "ui/browser/ZelCQueryObjectPageADelete.h"

#include "common/VyTranslations.h"
#include "ui/browser/ZelCQueryObjectPage.h"

ZelCQueryObjectPageADelete::ZelCQueryObjectPageADelete() : ZelCQueryObject(11)
{
    AddFixedFields(ZelCQueryObjectPage::Rows(false));
}

ZelCQueryObjectPageADelete::~ZelCQueryObjectPageADelete() = default;

std::wstring ZelCQueryObjectPageADelete::GetName() const
{
    return Translate(L"Forward pages");
}
