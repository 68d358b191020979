// Run attributes and styles of the content updater: text marks, character and paragraph formatting.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"

bool ZelContentUpdater::ReadAttributeInstruction(const std::wstring&, const std::wstring&)
{
    return false;
}

bool ZelContentUpdater::ParseCharacterStyleValue(const std::wstring&, std::wstring& path) const
{
    path.clear();
    return false;
}

void ZelContentUpdater::ParseListValue(const std::wstring&) {}

void ZelContentUpdater::ApplyCharacterAttributes(hs::ITextModel*, std::int32_t, std::int32_t) {}

void ZelContentUpdater::ClearCharacterOverrides(hs::ITextModel*, std::int32_t, std::int32_t) {}

void ZelContentUpdater::ApplyCharacterStyle(hs::ITextModel*, std::int32_t, std::int32_t, const std::wstring&) {}

void ZelContentUpdater::ApplyParagraphAttributes(hs::ITextModel*, std::int32_t, std::int32_t, hs::UID&) {}

hs::UID FindCharacterStyleByPath(hs::IDocument*, const std::wstring&)
{
    return hs::kInvalidUID;
}

hs::UID FindParagraphStyle(hs::IDocument*, const std::wstring&)
{
    return hs::kInvalidUID;
}
