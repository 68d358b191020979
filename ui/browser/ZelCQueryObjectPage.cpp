/*
 * Builds the fixed list of searchable page fields and hands it to the base class when the object
 * is constructed. The list comes from a static function, so the forward-pages catalogue can take
 * the same rows with one of them changed.
 */
#include "ui/browser/ZelCQueryObjectPage.h"

#include "common/VyTranslations.h"

ZelCQueryObjectPage::ZelCQueryObjectPage() : ZelCQueryObject(5)
{
    AddFixedFields(Rows(true));
}

ZelCQueryObjectPage::~ZelCQueryObjectPage() = default;

std::vector<ZelCQueryObject::FixedField> ZelCQueryObjectPage::Rows(bool inksAsChoice)
{
    std::vector<FixedField> rows{
        {1, L"ID", 'k', 1},
        {2, L"Zel number", 'i', 0},
        {3, L"Number of inks", 'c', 18},
        {4, L"Name", 's', 0},
        {5, L"Observations", 's', 0},
        {6, L"Page location", 's', 0},
        {7, L"H. modules", 'i', 0},
        {8, L"V. modules", 'i', 0},
        {14, L"Stage", 'c', 7},
        {20, L"Folio data", 's', 0},
        {21, L"Modified page", 'b', 0},
        {24, L"PDF Valid", 'b', 0},
        {9, L"Template", 'i', 0},
        {10, L"Publication instance", 'i', 0},
        {11, L"Order", 'i', 0},
        {12, L"V. gutter", 'i', 0},
        {13, L"H. gutter", 'i', 0},
        {15, L"Document ID", 'k', 2},
        {16, L"Folder ID", 'i', 0},
        {17, L"Indicative priority", 'i', 0},
        {18, L"ID of user who checked it out", 'i', 0},
        {19, L"Last check in date", 'd', 0},
    };
    // Index 2 is the third row, the one with field number 3. The replacement hits the right field
    // only while that row keeps its place in the list above.
    if (!inksAsChoice)
        rows[2] = {3, L"Number of inks", 'i', 0};
    return rows;
}

std::wstring ZelCQueryObjectPage::GetName() const
{
    return Translate(L"Pages");
}
