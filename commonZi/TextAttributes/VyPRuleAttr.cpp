/*
 * Turns one paragraph rule, above or below, into a keyed text value and back. The first field
 * names the rule, which lets two members share a key and each take only its own values. Write
 * collects the settings from the composition style, and ApplyToList adds host attributes in the
 * order switch, stroke type, width mode, measurements, ending early when an Add returns false.
 */
#include "commonZi/TextAttributes/VyPRuleAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/ITextAttrValue.h"

#include <array>

using namespace hs;

namespace {

// The classes of one rule: switch, stroke type, width mode, measurements 1 to 4.
struct RuleClasses {
    ClassID on;
    ClassID strokeType;
    ClassID widthMode;
    std::array<ClassID, 4> measurements;
};

// The two sets differ only in their classes; ApplyToList picks one by above_ and then runs the
// same steps for either rule.
constexpr RuleClasses kRuleAbove{ClassID{0x1B5C}, ClassID{0x1B71}, ClassID{0x1B52},
                             {ClassID{0x1B4D}, ClassID{0x1B4F}, ClassID{0x1B50}, ClassID{0x1B51}}};
constexpr RuleClasses kRuleBelow{ClassID{0x1B5D}, ClassID{0x1B72}, ClassID{0x1B59},
                             {ClassID{0x1B54}, ClassID{0x1B56}, ClassID{0x1B57}, ClassID{0x1B58}}};

// The mode applied when the width field is missing or holds a word RuleWidthMode does not know.
constexpr int32 kUnknownRuleWidth = 65535;

// Must stay the inverse of RuleWidthMode for modes 0 to 2. Another mode does not survive the trip:
// 7 is written as an empty field, which reads back as kUnknownRuleWidth.
std::wstring RuleWidthWord(int32 mode)
{
    switch (mode) {
    case 0:
        return L"none";
    case 1:
        return L"columnwidth";
    case 2:
        return L"textwidth";
    default:
        return {};  // written as an empty field, its place kept
    }
}

int32 RuleWidthMode(const std::wstring& word)
{
    if (word == L"none")
        return 0;
    if (word == L"columnwidth")
        return 1;
    if (word == L"textwidth")
        return 2;
    return kUnknownRuleWidth;
}

}  // namespace

// Derives from VyAttributes directly because the key alone does not settle whether a value belongs
// here; TakeFromText also checks the first field.
VyPRuleAttr::VyPRuleAttr(VyStyle* owner, bool above) : VyAttributes(owner, L"PRULE"), above_(above) {}

bool VyPRuleAttr::TakeFromText(const std::wstring& key, const std::wstring& value)
{
    if (key != GetKey())
        return false;
    const std::vector<std::wstring> fields = VyAttrFields::Split(value);
    // Refusing the other rule's value lets the container offer it to the next member with this
    // key.
    if (fields.empty() || fields.front() != (above_ ? L"above" : L"below"))
        return false;
    // The whole value is kept, rule name included, so the field numbers in ApplyToList count from
    // that name.
    TakeValue(value);
    return true;
}

bool VyPRuleAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    using namespace VyAttrFields;
    Text().clear();
    const InterfacePtr<ICompositionStyle> composition(QueryCompositionStyleAt(position));
    if (composition) {
        const bool16 above = above_ ? kTrue : kFalse;
        PMReal a = 0;
        PMReal b = 0;
        PMReal c = 0;
        std::vector<std::wstring> fields{above_ ? L"above" : L"below"};
        // A rule that is off has just two fields, such as "above" and "off"; the details are not
        // queried.
        if (composition->GetRule(above, &a, &b, &c) == kFalse) {
            fields.emplace_back(L"off");
        } else {
            UID colour = kInvalidUID;
            UID gapColour = kInvalidUID;
            PMReal d = 0;
            PMReal e = 0;
            PMReal f = 0;
            bool16 overprint = kFalse;
            bool16 gapOverprint = kFalse;
            Int64Halves strokeType;
            composition->GetRuleDetails(above, &colour, &d, &overprint, &e, &strokeType, &gapColour, &f, &gapOverprint);
            // The order is a contract with ApplyToList, which reads the stroke type from fields 2
            // and 3, the width word from 4 and the measurements from 5 to 8, here e, c, a and b.
            fields.insert(fields.end(),
                          {L"on", IntText(static_cast<int32>(strokeType.low)), IntText(static_cast<int32>(strokeType.high)),
                           RuleWidthWord(composition->GetRuleWidthMode(above)), RealText(e), RealText(c), RealText(a), RealText(b),
                           RealText(d), ColourTextOrAuto(colour), overprint == 1 ? L"1" : L"0", RealText(f),
                           ColourTextOrAuto(gapColour), gapOverprint == 1 ? L"1" : L"0"});
        }
        Text() = Join(fields);
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyPRuleAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    using namespace VyAttrFields;
    if (!IsPending())
        return false;
    const RuleClasses& classes = above_ ? kRuleAbove : kRuleBelow;
    const std::vector<std::wstring> fields = Split(GetValue());
    // Gives null past the end, so a short value can be applied without reading outside the vector.
    const auto field = [&fields](std::size_t index) -> const std::wstring* {
        return index < fields.size() ? &fields[index] : nullptr;
    };
    // Field 0 names the rule.
    const bool on = field(1) && *field(1) == L"on";
    // Anything but "on" in field 1, or no such field, adds the switch as false and nothing more.
    if (!Add<ITextAttrBoolean>(*list, classes.on, on ? kTrue : kFalse) || !on)
        return true;
    Int64Halves strokeType;
    // The halves were written as signed numbers; the cast back restores the bits, so a half of
    // 0xFFFFFFFF goes out as -1 and returns unchanged.
    strokeType.low = field(2) ? static_cast<uint32>(ReadInt(*field(2))) : 0;
    strokeType.high = field(3) ? static_cast<uint32>(ReadInt(*field(3))) : 0;
    if (!Add<ITextAttrInt64>(*list, classes.strokeType, strokeType))
        return true;
    if (!Add<ITextAttrRuleWidth>(*list, classes.widthMode, field(4) ? RuleWidthMode(*field(4)) : kUnknownRuleWidth))
        return true;
    // A missing measurement repeats the last one read (0 before any).
    double measurement = 0.0;
    // With only fields 5 and 6 present, holding 1 and 2, the four measurements become 1, 2, 2, 2.
    for (std::size_t i = 0; i < classes.measurements.size(); ++i) {
        if (const std::wstring* text = field(5 + i))
            measurement = ReadReal(*text);
        if (!Add<ITextAttrRealNumber>(*list, classes.measurements[i], measurement))
            break;
    }
    return true;
}
