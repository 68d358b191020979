#include "ui/browser/display/ZelItemDisplayBinaries.h"

#include <array>
#include <exception>
#include <string>

#include "common/VyFileUtils.h"
#include "common/VyLocalDataFolder.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelGlobalData.h"
#include "session/ZelLoginData.h"
#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItemBinary.h"
#include "ui/browser/ZelItemBusyClaim.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"

namespace {

juce::String BinaryFileTypeName(const ZelItemBinary& binary)
{
    const auto& types = ZelGlobalData::GetInstance().GetBinaryFileTypes();
    const auto type = types.find(binary.GetData().fileTypeId);
    return type != types.end() ? ItemDisplayText(type->second.GetName()) : juce::String();
}

juce::String BinaryStageName(const ZelItemBinary& binary)
{
    return ItemDisplayText(
        ZelGlobalData::GetInstance().GetBinaryStageName(binary.GetData().fileTypeId, binary.GetData().stageId));
}

// The image of the file named by the server in the thumbnails folder; null unless the name is one
// plain component and a readable file is there.
juce::Image BinaryRepositoryImage(ZelItem* item, std::wstring ZelItemBinary::Data::*fileName)
{
    auto* binary = dynamic_cast<ZelItemBinary*>(item);
    if (binary == nullptr)
        return {};
    const ZelItemBusyClaim claim(*binary);
    if (!claim.IsHeld())
        return {};
    const std::wstring& name = binary->GetData().*fileName;
    if (!IsPlainFileName(name))
        return {};
    std::wstring folder;
    try {
        folder = KelRepositorioLocal(GetLocalDataFolder(ZelLoginData::GetInstance().GetLoginName())).GetBinariesPath(true);
    } catch (const std::exception&) {
        return {};
    }
    const juce::File file = juce::File(juce::String(folder.c_str())).getChildFile(juce::String(name.c_str()));
    if (!file.existsAsFile())
        return {};
    return juce::ImageFileFormat::loadFrom(file);
}

} // namespace

int ZelItemDisplayBinaries::GetColumnCount(int) const
{
    return 6;
}

juce::String ZelItemDisplayBinaries::GetColumnTitle(int column, int) const
{
    static const std::array<juce::String, 6> titles{ItemDisplayWord(L"Name"),           ItemDisplayWord(L"ID"),
                                                    ItemDisplayWord(L"Checked out by"), ItemDisplayWord(L"File name"),
                                                    ItemDisplayWord(L"File type"),      ItemDisplayWord(L"Stage")};
    return ItemDisplayColumnTitle(titles, column);
}

juce::String ZelItemDisplayBinaries::GetCellText(ZelItem* item, int column) const
{
    const auto* binary = dynamic_cast<const ZelItemBinary*>(item);
    if (binary == nullptr)
        return {};
    switch (column)
    {
    case 0: return ItemDisplayText(binary->GetName());
    case 1: return juce::String(binary->GetId());
    case 2: return ItemDisplayText(binary->GetCheckedOutBy());
    case 3: return ItemDisplayText(binary->GetFileName());
    case 4: return BinaryFileTypeName(*binary);
    case 5: return BinaryStageName(*binary);
    default: return {};
    }
}

int ZelItemDisplayBinaries::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemBinary*>(a);
    const auto* second = dynamic_cast<const ZelItemBinary*>(b);
    if (first == nullptr || second == nullptr)
        return 0;
    if (column == 1)
        return CompareItemNumbers(first->GetId(), second->GetId());
    if (column < 0 || column >= GetColumnCount(0))
        return 0;
    return CompareItemTexts(GetCellText(a, column), GetCellText(b, column));
}

const juce::Path& ZelItemDisplayBinaries::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(16);
}

juce::Image ZelItemDisplayBinaries::GetThumbnail(ZelItem* item) const
{
    return BinaryRepositoryImage(item, &ZelItemBinary::Data::thumbnailFileName);
}

juce::Image ZelItemDisplayBinaries::GetPreview(ZelItem* item) const
{
    return BinaryRepositoryImage(item, &ZelItemBinary::Data::previewFileName);
}
