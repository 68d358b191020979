/*
 * Turns host colours into "#RRGGBB" text and finds or makes the swatch for such a text. Colours
 * are compared by that text: ColorToHexText converts a colour, SwatchToHexColor does so for a
 * swatch, and the searches test the result for equality. GetSwatchForColorText tries the generated
 * names first, then the whole list by colour, and only then calls CreateRGBSwatch, which runs two
 * host commands. The swatch list belongs to the document's workspace, so the document reference is
 * first resolved to that workspace.
 */
#include "commonZi/ZiSwatchUtils.h"

#include "common/VyTextUtils.h"
#include "host/base/PMString.h"
#include "host/base/Utf16.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/swatches/IColorData.h"
#include "host/swatches/IColorUtils.h"
#include "host/swatches/INamedObject.h"
#include "host/swatches/ISwatchList.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

constexpr const wchar_t* kBlackText = L"#000000";

std::wstring FormatHexColor(int red, int green, int blue)
{
    // Seven characters and the terminating null fill the array exactly. This holds only while each
    // value is 0..255, which both callers ensure by clamping or masking; 255, 128, 0 gives
    // "#FF8000".
    wchar_t text[8] = {};
    std::swprintf(text, 8, L"#%02X%02X%02X", static_cast<unsigned>(red), static_cast<unsigned>(green),
                  static_cast<unsigned>(blue));
    return text;
}

int ComponentByte(hs::PMReal component)
{
    // The clamp comes first so that no component can leave the range of a byte. The cast cuts the
    // fraction off: 0.5 * 255 = 127.5 becomes 127, written 7F.
    return static_cast<int>(std::clamp(component, 0.0, 1.0) * 255);
}

hs::UIDRef SwatchListOwner(const hs::UIDRef& document)
{
    hs::InterfacePtr<hs::IDocument> doc(document, hs::IID_IDOCUMENT);
    return doc ? doc->GetDocWorkSpace() : hs::UIDRef();
}

hs::InterfacePtr<hs::ISwatchList> QuerySwatchList(const hs::UIDRef& document)
{
    return hs::InterfacePtr<hs::ISwatchList>(SwatchListOwner(document), hs::IID_ISWATCHLIST);
}

std::wstring SwatchName(const std::wstring& colorText, int counter)
{
    // Counter 0 stands for the plain name; counter 2 gives "Ostrand #FF8000 (2)".
    std::wstring name = L"Ostrand " + colorText;
    if (counter > 0)
        name += L" (" + std::to_wstring(counter) + L")";
    return name;
}

hs::PMString HostText(const std::wstring& text)
{
    return hs::PMString::FromUTF16(hs::WideToU16(text));
}

// One colour component from a pair of hexadecimal digits, as the content's colour text carries it.
double HexComponent(const std::wstring& pair)
{
    // The mask keeps the value within one byte; "80" gives 128 / 255, about 0.502.
    return (ParseHexValue(Utf16ToUtf8Lossy(pair)) & 0xFF) / 255.0;
}

} // namespace

std::wstring ColorToHexText(const hs::IColorData& color, const hs::UIDRef& document)
{
    const hs::int32 space = color.GetColorSpace();
    std::vector<hs::PMReal> rgb = color.GetColorData();
    // These spaces must be converted before the size check below: grey, for one, has a single
    // component, and CMYK's first three are not red, green and blue.
    if (space == hs::kColorSpaceCMYK || space == hs::kColorSpaceLab || space == hs::kColorSpaceGray) {
        hs::InterfacePtr<hs::IColorUtils> utils(hs::UtilsBoss::QueryUtils<hs::IColorUtils>());
        std::vector<hs::PMReal> converted;
        if (!utils || !utils->ConvertToRGB(space, rgb, document, converted))
            return kBlackText;
        rgb = converted;
    } else if (space != hs::kColorSpaceRGB) {
        return kBlackText;
    }
    // Guards the three indexed reads that follow against colour data that is too short.
    if (rgb.size() < 3)
        return kBlackText;
    return FormatHexColor(ComponentByte(rgb[0]), ComponentByte(rgb[1]), ComponentByte(rgb[2]));
}

std::wstring SwatchToHexColor(hs::UID swatch, const hs::UIDRef& document)
{
    if (swatch == hs::kInvalidUID)
        return kBlackText;
    hs::InterfacePtr<hs::IColorData> color(hs::UIDRef(document.GetDataBase(), swatch), hs::IID_ICOLORDATA);
    return color ? ColorToHexText(*color, document) : kBlackText;
}

hs::UID FindSwatchByColorText(const hs::UIDRef& document, const std::wstring& colorText)
{
    hs::InterfacePtr<hs::ISwatchList> list = QuerySwatchList(document);
    if (!list || document.GetDataBase() == nullptr)
        return hs::kInvalidUID;
    for (hs::int32 i = 0; i < list->GetNumSwatches(); ++i) {
        const hs::UID swatch = list->GetNthSwatch(i);
        if (document.GetDataBase()->GetClass(swatch) != hs::kColorSwatchBoss)
            continue;
        if (SwatchToHexColor(swatch, document) == colorText)
            return swatch;
    }
    return hs::kInvalidUID;
}

hs::UID CreateRGBSwatch(const std::wstring& name, double red, double green, double blue, const hs::UIDRef& document)
{
    hs::InterfacePtr<hs::ISwatchList> list = QuerySwatchList(document);
    if (!list)
        return hs::kInvalidUID;
    const hs::PMString hostName = HostText(name);
    // The name alone decides here: a swatch found is returned whatever its colour, so a caller
    // that needs the colour must pass a free name, as GetSwatchForColorText does.
    const hs::UID existing = list->FindSwatch(hostName);
    if (existing != hs::kInvalidUID)
        return existing;

    const hs::UIDRef target = SwatchListOwner(document);
    hs::InterfacePtr<hs::ICommand> create(hs::CmdUtils::CreateCommand(hs::kCreateColorCmdBoss));
    hs::InterfacePtr<hs::IUIDData> createTarget(create, hs::IID_IUIDDATA);
    hs::InterfacePtr<hs::INamedObject> createName(create, hs::IID_INAMEDOBJECT);
    hs::InterfacePtr<hs::IColorData> createColor(create, hs::IID_ICOLORDATA);
    hs::InterfacePtr<hs::IIntData> createOption(create, hs::IID_ICOLOROPTIONS);
    // Target, name and colour are required before anything is run; the option data is not, and is
    // set only when the command has it.
    if (!createTarget || !createName || !createColor)
        return hs::kInvalidUID;
    createTarget->Set(target);
    createName->SetName(hostName);
    createColor->SetColorData(hs::kColorSpaceRGB, {red, green, blue});
    if (createOption)
        createOption->Set(0);
    // The item list is tested as well as the result, because the new colour's UID is read from its
    // first entry.
    if (hs::CmdUtils::ProcessCommand(create) != hs::kSuccess || !create->GetItemList() || create->GetItemList()->IsEmpty())
        return hs::kInvalidUID;
    const hs::UID color = create->GetItemList()->At(0);

    // A second command puts the created colour into the swatch list. When it cannot be prepared or
    // fails, the colour already exists, so its UID is still returned.
    hs::InterfacePtr<hs::ICommand> add(hs::CmdUtils::CreateCommand(hs::kAddSwatchCmdBoss));
    hs::InterfacePtr<hs::IUIDData> addTarget(add, hs::IID_IUIDDATA);
    if (!addTarget)
        return color;
    addTarget->Set(target);
    add->SetItemList(hs::UIDList(hs::UIDRef(target.GetDataBase(), color)));
    add->SetName(hs::PMString("Add Swatch"));
    if (hs::CmdUtils::ProcessCommand(add) != hs::kSuccess)
        return color;
    const hs::UID added = list->FindSwatch(hostName);
    return added != hs::kInvalidUID ? added : color;
}

hs::UID GetSwatchForColorText(const hs::UIDRef& document, const std::wstring& colorText)
{
    hs::InterfacePtr<hs::ISwatchList> list = QuerySwatchList(document);
    if (!list)
        return hs::kInvalidUID;
    std::wstring name = SwatchName(colorText, 0);
    // The loop either returns a swatch of the right colour or stops at a name the list does not
    // hold, and that free name is used for creating below. If "Ostrand #FF8000" holds another
    // colour, "Ostrand #FF8000 (1)" is tried next, then "(2)".
    for (int counter = 1;; ++counter) {
        const hs::UID named = list->FindSwatch(HostText(name));
        if (named == hs::kInvalidUID)
            break;
        if (SwatchToHexColor(named, document) == colorText)
            return named;
        name = SwatchName(colorText, counter);
    }
    const hs::UID sameColor = FindSwatchByColorText(document, colorText);
    if (sameColor != hs::kInvalidUID)
        return sameColor;

    // White remains for a text of another shape. "#FF8000" is cut at positions 1, 3 and 5 into FF,
    // 80 and 00.
    double red = 1.0;
    double green = 1.0;
    double blue = 1.0;
    if (colorText.size() == 7 && colorText[0] == L'#') {
        red = HexComponent(colorText.substr(1, 2));
        green = HexComponent(colorText.substr(3, 2));
        blue = HexComponent(colorText.substr(5, 2));
    }
    return CreateRGBSwatch(name, red, green, blue, document);
}

hs::UID GetSwatchForRGB(const hs::UIDRef& document, hs::int32 rgb)
{
    // Each shift and mask takes one byte: 0xFF8000 gives 255, 128 and 0. Bits above the lowest 24
    // are ignored.
    return GetSwatchForColorText(document, FormatHexColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}
