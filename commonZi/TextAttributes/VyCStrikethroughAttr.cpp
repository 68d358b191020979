/*
 * Supplies the strikethrough parts of the shared line attribute: its key, its class table, the
 * test for on and the attribute that switches it.
 */
#include "commonZi/TextAttributes/VyCStrikethroughAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

namespace {

constexpr VyCLineAttr::Classes kStrikethroughClasses{0x1B3D, 0x1B9E, 0x1B9A, 0x1B9D, 0x1B96, 0x1B9C, 0x1B9B, 0x1B99, 0x1B98};

}  // namespace

VyCStrikethroughAttr::VyCStrikethroughAttr(VyStyle* owner) : VyCLineAttr(owner, L"CSTRIKETHROUGH", kStrikethroughClasses) {}

bool VyCStrikethroughAttr::IsOn(const IComposedStyle& style) const
{
    // Every non-zero value counts as on, whereas the underline accepts mode 1 alone.
    return style.GetStrikethrough() != 0;
}

bool VyCStrikethroughAttr::AddOnOff(AttributeBossList& list, bool on) const
{
    return VyAttrFields::Add<ITextAttrBoolean>(list, ClassID{GetClasses().on}, on ? kTrue : kFalse);
}
