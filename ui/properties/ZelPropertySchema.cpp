// The property builder from a schema's complex type.

#include "ui/properties/ZelProperty.h"

#include <xercesc/framework/psvi/XSAttributeDeclaration.hpp>
#include <xercesc/framework/psvi/XSAttributeUse.hpp>
#include <xercesc/framework/psvi/XSComplexTypeDefinition.hpp>
#include <xercesc/framework/psvi/XSModel.hpp>
#include <xercesc/framework/psvi/XSSimpleTypeDefinition.hpp>
#include <xercesc/validators/datatype/DatatypeValidator.hpp>

#include <optional>
#include <typeinfo>

#include "common/VyConversions.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/VyXMLChConv.h"

XERCES_CPP_NAMESPACE_USE

namespace
{
// Null becomes an empty string, so an optional schema name can be passed straight in: an anonymous
// simple type ends up with an empty type name.
std::wstring WideOf(const XMLCh* text)
{
    return text != nullptr ? VyXMLChConv(text).GetWideText() : std::wstring();
}

// Keeps the schema's order, which later fixes each choice's number. Xerces returns a null list
// when the type has no enumeration, and the empty result makes PropertyOf build a free text
// property instead of a list.
std::vector<std::wstring> EnumerationOf(XSSimpleTypeDefinition& type)
{
    std::vector<std::wstring> values;
    if (StringList* enumeration = type.getLexicalEnumeration())
    {
        for (XMLSize_t i = 0; i < enumeration->size(); ++i)
            values.push_back(WideOf(enumeration->elementAt(i)));
    }
    return values;
}

// A missing default and one that fails to parse both give 0.0, so a bad default does not stop the
// building of the other properties. Only std::bad_cast is absorbed; another exception would pass
// through. The "C" locale keeps the point as decimal separator: "2.5" gives 2.5 whatever the
// user's locale.
double DecimalOf(const std::optional<std::wstring>& text)
{
    if (!text)
        return 0.0;
    try
    {
        return ParseXmlDouble(text->c_str(), "C");
    }
    catch (const std::bad_cast&)
    {
        return 0.0;
    }
}

// Compares the type's own name, not its ancestors. In XML Schema these three all derive from
// decimal, so the primitive type alone can't tell them from fractional numbers; a named
// restriction of int is not matched and becomes a decimal property.
bool IsWholeNumberTypeName(const std::wstring& name)
{
    return name == L"int" || name == L"integer" || name == L"long";
}

// The property of one attribute, or none for a kind that makes none.
std::optional<ZelProperty> PropertyOf(XSSimpleTypeDefinition& type, std::wstring label, std::string key,
                                      const std::optional<std::wstring>& defaultValue)
{
    // The switch works on the primitive at the root of the derivation, so restricted types are
    // handled like their base. List and union types have no primitive, hence the null check.
    XSSimpleTypeDefinition* primitive = type.getPrimitiveType();
    if (primitive == nullptr || primitive->getDatatypeValidator() == nullptr)
        return std::nullopt;
    const std::wstring typeName = WideOf(type.getName());
    switch (primitive->getDatatypeValidator()->getType())
    {
    case DatatypeValidator::String: {
        const std::vector<std::wstring> values = EnumerationOf(type);
        if (values.empty())
            return ZelProperty(ZelProperty::TextType, std::move(label), std::move(key), true,
                               defaultValue.value_or(std::wstring()), true, false);
        ZelProperty::Choices choices;
        // The choices must be filled before they are moved into the property. Without a default,
        // chosen is 0, which is no choice's number.
        const int chosen =
            ZelProperty::BuildEnumChoices(values, defaultValue ? &*defaultValue : nullptr, choices, typeName);
        return ZelProperty(std::move(choices), ZelProperty::ListType, std::move(label), std::move(key), true, chosen,
                           true, false);
    }
    case DatatypeValidator::Boolean:
        return ZelProperty(ZelProperty::BooleanType, std::move(label), std::move(key), true,
                           defaultValue && *defaultValue == L"true", true, false);
    case DatatypeValidator::Float:
    case DatatypeValidator::Double:
        return ZelProperty(ZelProperty::DecimalType, std::move(label), std::move(key), true, DecimalOf(defaultValue),
                           true, false);
    case DatatypeValidator::Decimal:
        if (IsWholeNumberTypeName(typeName))
        {
            const int value = defaultValue ? ParseIntForLocale(Utf16ToUtf8(*defaultValue), "C") : 0;
            return ZelProperty(ZelProperty::IntegerType, std::move(label), std::move(key), true, value, true, false);
        }
        return ZelProperty(ZelProperty::DecimalType, std::move(label), std::move(key), true, DecimalOf(defaultValue),
                           true, false);
    case DatatypeValidator::Date:
        return ZelProperty(ZelProperty::DateType, std::move(label), std::move(key), true,
                           defaultValue ? Utf16ToUtf8(*defaultValue) : std::string(), true, false);
    // Other primitives, such as time or duration, give no property, and the caller leaves the
    // attribute out.
    default:
        return std::nullopt;
    }
}
} // namespace

// Walks the complex type's attribute uses and appends a property for each one that PropertyOf can
// represent. The vector is not cleared first, and an unknown or non-complex type leaves it as it
// was.
void ZelProperty::BuildPropertiesFromSchemaType(const XSModel& schema, const std::wstring& typeName,
                                                std::vector<ZelProperty>& properties,
                                                const std::set<std::wstring>& namesToLeaveOut)
{
    const VyXMLChConv name(typeName);
    // The null namespace finds only types declared without a target namespace. The cast is needed
    // because the Xerces lookup is not a const method.
    XSTypeDefinition* type = const_cast<XSModel&>(schema).getTypeDefinition(name.GetXMLCh(), nullptr);
    // The category check must come before the static_cast below, which does no checking of its
    // own.
    if (type == nullptr || type->getTypeCategory() != XSTypeDefinition::COMPLEX_TYPE)
        return;
    XSAttributeUseList* uses = static_cast<XSComplexTypeDefinition*>(type)->getAttributeUses();
    const XMLSize_t count = uses != nullptr ? uses->size() : 0;
    for (XMLSize_t i = 0; i < count; ++i)
    {
        XSAttributeUse* use = uses->elementAt(i);
        XSAttributeDeclaration* declaration = use->getAttrDeclaration();
        const std::wstring attribute = WideOf(declaration->getName());
        XSSimpleTypeDefinition* simpleType = declaration->getTypeDefinition();
        if (namesToLeaveOut.count(attribute) != 0 || simpleType == nullptr)
            continue;
        std::optional<std::wstring> defaultValue;
        // A fixed value counts as a default too, since only the absence of a constraint is
        // excluded. The optional stays empty without one, which keeps "no default" apart from an
        // empty default text.
        if (use->getConstraintType() != XSConstants::VALUE_CONSTRAINT_NONE && use->getConstraintValue() != nullptr)
            defaultValue = WideOf(use->getConstraintValue());
        // Only the label is translated. The key is the attribute's schema name in UTF-8, so it
        // stays the same in every language.
        std::optional<ZelProperty> property =
            PropertyOf(*simpleType, TranslateInDomain("xsd", L"attribute", attribute.c_str()),
                       Utf16ToUtf8(attribute), defaultValue);
        if (property)
            properties.push_back(std::move(*property));
    }
}

// Numbers the choices from 1 and returns the default's number, or 0 when there is no default or it
// isn't among the values. With values "low", "mid", "high" and default "mid" the result is 2. The
// comparison uses the untranslated value; if a value occurs twice, the later position wins.
int ZelProperty::BuildEnumChoices(const std::vector<std::wstring>& values, const std::wstring* defaultValue,
                                  Choices& choices, const std::wstring& typeName)
{
    // The type name is part of the translation context, so the same word can be translated
    // differently in two enumerations: type "Level" looks its values up under "enum:Level".
    const std::wstring context = L"enum:" + typeName;
    int chosen = 0;
    int position = 0;
    for (const std::wstring& value : values)
    {
        ++position;
        AddPropertyChoice(choices, position, TranslateInDomain("xsd", context.c_str(), value.c_str()));
        if (defaultValue != nullptr && value == *defaultValue)
            chosen = position;
    }
    return chosen;
}
