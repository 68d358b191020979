/*
 * Converts paragraph alignment between the host's number and a word, using the position in one
 * list for both directions. Numbers outside the list are written as "default", and text outside it
 * is applied as 7.
 */
#include "commonZi/TextAttributes/VyPAlignAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/ITextAttrValue.h"

#include <array>

using namespace hs;

namespace {

// The index is the host's number, so the order must stay: 3 is "justified", 6 is "justified
// right".
constexpr std::array<const wchar_t*, 7> kAlignmentWords = {L"left", L"center", L"right", L"justified", L"justified left",
                                                  L"justified center", L"justified right"};
// One past the last index, so it is written as "default" and that word reads back as 7. Other
// numbers outside the list, such as -1, also come back as 7.
constexpr int32 kDefaultAlignment = 7;
constexpr ClassID kAlignmentClass{0x1B7E};

}  // namespace

VyPAlignAttr::VyPAlignAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PALIGN") {}

bool VyPAlignAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const InterfacePtr<ICompositionStyle> composition(QueryCompositionStyleAt(position));
    if (composition) {
        const int32 alignment = composition->GetAlignment();
        Text() = alignment >= 0 && alignment < static_cast<int32>(kAlignmentWords.size()) ? kAlignmentWords[static_cast<std::size_t>(alignment)]
                                                                                 : L"default";
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyPAlignAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (!IsPending())
        return false;
    int32 alignment = kDefaultAlignment;
    // Matching is exact: "center" gives 1, but "Center" keeps the default 7.
    for (std::size_t i = 0; i < kAlignmentWords.size(); ++i)
        if (GetValue() == kAlignmentWords[i])
            alignment = static_cast<int32>(i);
    VyAttrFields::Add<ITextAttrAlignment>(*list, kAlignmentClass, alignment);
    return true;
}
