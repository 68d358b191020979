// The editor factory of ZelProperty: the one place that knows every editor class.

#include "ui/properties/ZelProperty.h"

#include "ui/properties/ZelBooleanPropertyComponent.h"
#include "ui/properties/ZelColourPropertyComponent.h"
#include "ui/properties/ZelDatePropertyComponent.h"
#include "ui/properties/ZelDecimalPropertyComponent.h"
#include "ui/properties/ZelListPropertyComponent.h"
#include "ui/properties/ZelMultiListPropertyComponent.h"
#include "ui/properties/ZelNumericPropertyComponent.h"
#include "ui/properties/ZelPathPropertyComponent.h"
#include "ui/properties/ZelTextPropertyComponent.h"

// The editor is built from a copy of this property, so later edits change the editor's copy and
// not this object. A caller that wants the new value has to read it from the editor's GetProperty.
// The caller owns the result.
std::unique_ptr<ZelPropertyComponent> ZelProperty::CreateEditor(bool filterMode) const
{
    switch (type_)
    {
    // Both text types share one editor class; the copied property still carries its own type,
    // which is what a commit later reads.
    case TextType:
    case NarrowTextType:
        return std::make_unique<ZelTextPropertyComponent>(*this, filterMode);
    case IntegerType:
        return std::make_unique<ZelNumericPropertyComponent>(*this, filterMode);
    case DecimalType:
        return std::make_unique<ZelDecimalPropertyComponent>(*this, filterMode);
    case DateType:
        return std::make_unique<ZelDatePropertyComponent>(*this, filterMode);
    case BooleanType:
        return std::make_unique<ZelBooleanPropertyComponent>(*this, filterMode);
    case PathType:
        return std::make_unique<ZelPathPropertyComponent>(*this, filterMode);
    case ListType:
        return std::make_unique<ZelListPropertyComponent>(*this, filterMode);
    case ColourType:
        return std::make_unique<ZelColourPropertyComponent>(*this, filterMode);
    case MultiListType:
        return std::make_unique<ZelMultiListPropertyComponent>(*this, filterMode);
    // A type without an editor gives null, so callers must check. ZelPropertyPanel::SetProperties
    // leaves such a property out of the panel.
    default:
        return nullptr;
    }
}
