/*
 * Supplies the underline parts of the shared line attribute: its key, its class table, the test
 * for on and the mode attribute.
 */
#include "commonZi/TextAttributes/VyCUnderlineAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

namespace {

constexpr VyCLineAttr::Classes kUnderlineClasses{0x1B2A, 0x1B94, 0x1B91, 0x1B95, 0x1B8D, 0x1B93, 0x1B92, 0x1B90, 0x1B8F};

}  // namespace

VyCUnderlineAttr::VyCUnderlineAttr(VyStyle* owner) : VyCLineAttr(owner, L"CUNDERLINE", kUnderlineClasses) {}

bool VyCUnderlineAttr::IsOn(const IComposedStyle& style) const
{
    return style.GetUnderlineMode() == 1;
}

bool VyCUnderlineAttr::AddOnOff(AttributeBossList& list, bool on) const
{
    // Writes mode 1 or 0, matching IsOn, so an underline switched on here reads back as on.
    return VyAttrFields::Add<ITextAttrUnderlineMode>(list, ClassID{GetClasses().on}, on ? 1 : 0);
}
