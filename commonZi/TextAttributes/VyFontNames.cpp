/*
 * Finds the family and style names at a position by one of two routes, chosen by the composed
 * style's font status. Both routes set the outputs only after their lookups have succeeded, so a
 * false result leaves the caller's strings as they were.
 */
#include "commonZi/TextAttributes/VyFontNames.h"

#include "commonZi/TextAttributes/VyAttributes.h"
#include "host/fonts/IPMFont.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/text/ITextUtils.h"
#include "host/textattrs/IComposedStyle.h"

using namespace hs;

bool VyReadFontNames(const VyAttributes& attribute, int32 position, std::wstring* family, std::wstring* style)
{
    const IComposedStyle* composed = attribute.QueryStyleAt(position);
    if (composed == nullptr)
        return false;
    // A non-zero status takes the names from the run's attributes and does not ask for the
    // composed font.
    if (composed->GetFontStatus() != 0) {
        const InterfacePtr<IPMUnknown> familyAttribute(attribute.QueryRunAttributeAt(position, ClassID{0x1B2B}, IID_ITEXTATTRUID));
        const InterfacePtr<IPMUnknown> styleAttribute(attribute.QueryRunAttributeAt(position, ClassID{0x1B02}, IID_ITEXTATTRFONTSTYLE));
        const InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
        // Local strings receive the names, so a failing GetFontNames cannot leave one output
        // changed. Both output pointers must be non-null, as they are written without a test.
        PMString familyName;
        PMString styleName;
        if (!familyAttribute || !styleAttribute || !utils ||
            !utils->GetFontNames(familyAttribute.get(), styleAttribute.get(), GetDataBase(attribute.GetSourceRef().get()), kTrue,
                                 &familyName, &styleName))
            return false;
        *family = familyName.GetWString();
        *style = styleName.GetWString();
        return true;
    }
    const InterfacePtr<IPMFont> font(composed->QueryFont());
    if (!font)
        return false;
    *family = font->GetFamilyName().GetWString();
    *style = font->GetStyleName().GetWString();
    return true;
}
