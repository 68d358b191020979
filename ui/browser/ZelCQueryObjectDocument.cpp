/*
 * Fills a catalogue of kind 7 from a fixed table; its ID is a plain integer field, without a key
 * group.
 */
#include "ui/browser/ZelCQueryObjectDocument.h"

#include "common/VyTranslations.h"

ZelCQueryObjectDocument::ZelCQueryObjectDocument() : ZelCQueryObject(7)
{
    AddFixedFields({
        {1, L"ID", 'i', 0},
        {2, L"Name", 's', 0},
    });
}

ZelCQueryObjectDocument::~ZelCQueryObjectDocument() = default;

std::wstring ZelCQueryObjectDocument::GetName() const
{
    return Translate(L"Documents");
}
