/*
 * Stores one value in the member that its type code selects and converts it to text, to a protocol
 * item and to a choice's label. The constructors fill that member, and the conversions and Equals
 * find it again through the same type code, so code and value must match. Text, path and
 * multi-choice values share the wide string, integers, lists and colours share the integer, and
 * dates and narrow text share the narrow string. Choice lookups use the property's own choices
 * when it has some and otherwise the list held by ZelGlobalData.
 */
#include "ui/properties/ZelProperty.h"

#include <cmath>
#include <cstdio>

#include "common/VyTextUtils.h"
#include "session/ZelGlobalData.h"
#include "soapH.h"

namespace
{
// Together with IsIntegerKind this decides the storage for the indexed constructor, ValueText,
// ToTypedValue and Equals; moving a type code from one group to another changes all four at once.
bool IsTextKind(int type)
{
    return type == ZelProperty::TextType || type == ZelProperty::PathType || type == ZelProperty::MultiListType;
}

bool IsIntegerKind(int type)
{
    return type == ZelProperty::IntegerType || type == ZelProperty::ListType || type == ZelProperty::ColourType;
}

// The "C" text form of one value of the type.
std::wstring ValueText(int type, const std::wstring& text, const std::string& narrow, int integer, double decimal,
                       bool flag)
{
    if (IsTextKind(type))
        return text;
    // Lists give the id of the entry, not its label, and a colour its decimal number: 0xFF0000
    // becomes "16711680".
    if (IsIntegerKind(type))
        return FormatNumberForLocale(integer, "C");
    switch (type)
    {
    case ZelProperty::DecimalType:
        return FormatDoubleForLocale(decimal, "C");
    case ZelProperty::DateType:
    case ZelProperty::NarrowTextType:
        return Utf8ToUtf16(narrow);
    case ZelProperty::BooleanType:
        return flag ? L"1" : L"0";
    // A default-constructed property has type 0 and ends here.
    default:
        return {};
    }
}
} // namespace

ZelProperty::ZelProperty() = default;

ZelProperty::ZelProperty(const ZelProperty& other) = default;

ZelProperty& ZelProperty::operator=(const ZelProperty& other) = default;

ZelProperty::~ZelProperty() = default;

ZelProperty::ZelProperty(Choices choices, int type, std::wstring label, std::string key, bool editable, int intValue,
                         bool isInline, bool reloadOnChange)
    : type_(type), editable_(editable), inline_(isInline), reloadOnChange_(reloadOnChange), label_(std::move(label)),
      key_(std::move(key)), choices_(std::move(choices)), intValue_(intValue)
{
}

// Sets indexed_, so GetKey adds the index to the key. The casts below give null both for a null
// item and for one of another class, and the member then keeps its default.
ZelProperty::ZelProperty(int index, int type, std::wstring label, std::string key, int listId, bool sortChoices,
                         bool editable, const xsd__anyType* value, bool isInline, bool reloadOnChange)
    : index_(index), type_(type), listId_(listId), editable_(editable), indexed_(true), inline_(isInline),
      reloadOnChange_(reloadOnChange), label_(std::move(label)), key_(std::move(key)), sortChoices_(sortChoices)
{
    if (IsTextKind(type))
    {
        if (const auto* item = dynamic_cast<const xsd__string_*>(value))
            textValue_ = item->__item;
    }
    else if (IsIntegerKind(type))
    {
        if (const auto* item = dynamic_cast<const xsd__int_*>(value))
            intValue_ = item->__item;
    }
    else if (type == DecimalType)
    {
        if (const auto* item = dynamic_cast<const xsd__double_*>(value))
            decimalValue_ = item->__item;
    }
    else if (type == DateType)
    {
        if (const auto* item = dynamic_cast<const xsd__date_*>(value))
            narrowValue_ = item->__item;
    }
    else if (type == BooleanType)
    {
        if (const auto* item = dynamic_cast<const xsd__boolean_*>(value))
            boolValue_ = item->__item;
    }
}

// The C++ type of the value picks the overload, not the type code. A caller must pass a real
// std::wstring: a bare string literal converts to bool in preference and would land in the boolean
// overload.
ZelProperty::ZelProperty(int type, std::wstring label, std::string key, bool editable, std::wstring textValue,
                         bool isInline, bool reloadOnChange)
    : type_(type), editable_(editable), inline_(isInline), reloadOnChange_(reloadOnChange), label_(std::move(label)),
      key_(std::move(key)), textValue_(std::move(textValue))
{
}

// Serves dates and narrow text, which both live in narrowValue_; the date form is not checked
// here.
ZelProperty::ZelProperty(int type, std::wstring label, std::string key, bool editable, std::string narrowValue,
                         bool isInline, bool reloadOnChange)
    : type_(type), editable_(editable), inline_(isInline), reloadOnChange_(reloadOnChange), label_(std::move(label)),
      key_(std::move(key)), narrowValue_(std::move(narrowValue))
{
}

ZelProperty::ZelProperty(int type, std::wstring label, std::string key, bool editable, bool boolValue,
                         bool isInline, bool reloadOnChange)
    : type_(type), editable_(editable), inline_(isInline), reloadOnChange_(reloadOnChange), label_(std::move(label)),
      key_(std::move(key)), boolValue_(boolValue)
{
}

ZelProperty::ZelProperty(int type, std::wstring label, std::string key, bool editable, int intValue, bool isInline,
                         bool reloadOnChange)
    : type_(type), editable_(editable), inline_(isInline), reloadOnChange_(reloadOnChange), label_(std::move(label)),
      key_(std::move(key)), intValue_(intValue)
{
}

// The value must be a double: an int 5 passed with the decimal type picks the integer overload,
// and GetValueText would then read a decimal value of 0.
ZelProperty::ZelProperty(int type, std::wstring label, std::string key, bool editable, double decimalValue,
                         bool isInline, bool reloadOnChange)
    : type_(type), editable_(editable), inline_(isInline), reloadOnChange_(reloadOnChange), label_(std::move(label)),
      key_(std::move(key)), decimalValue_(decimalValue)
{
}

std::string ZelProperty::GetKey() const
{
    if (!indexed_)
        return key_;
    // Key "note" with index 2 gives "note_2", which keeps several values of one base key apart.
    return key_ + "_" + std::to_string(index_);
}

void ZelProperty::AddPropertyChoice(Choices& choices, int id, std::wstring text)
{
    // Ids and texts are not checked for duplicates; the lookups below settle on the first match.
    choices.emplace_back(id, std::move(text));
}

std::wstring ZelProperty::GetValueText() const
{
    return ValueText(type_, textValue_, narrowValue_, intValue_, decimalValue_, boolValue_);
}

std::wstring ZelProperty::GetSecondValueText() const
{
    // A second value that was not set still gives text for numbers and booleans, such as "0" for
    // an integer, so an empty result does not signal an unset bound there.
    return ValueText(type_, secondTextValue_, secondNarrowValue_, secondIntValue_, secondDecimalValue_,
                     secondBoolValue_);
}

std::unique_ptr<xsd__anyType> ZelProperty::ToTypedValue() const
{
    if (IsTextKind(type_))
        return std::make_unique<xsd__string_>(textValue_);
    if (IsIntegerKind(type_))
        return std::make_unique<xsd__int_>(intValue_);
    switch (type_)
    {
    case DecimalType:
        return std::make_unique<xsd__double_>(decimalValue_);
    case DateType:
        return std::make_unique<xsd__date_>(narrowValue_);
    case BooleanType:
        return std::make_unique<xsd__boolean_>(boolValue_);
    case NarrowTextType:
        // Sent as text, so that an edited narrow value reaches the server.
        return std::make_unique<xsd__string_>(Utf8ToUtf16(narrowValue_));
    // The caller must expect null here, as for a default-constructed property of type 0.
    default:
        return nullptr;
    }
}

bool ZelProperty::Equals(const ZelProperty& other) const
{
    // The label takes part but the key does not, so two properties with different keys can be
    // equal.
    if (label_ != other.label_ || type_ != other.type_)
        return false;
    if (IsTextKind(type_))
        return textValue_ == other.textValue_;
    if (IsIntegerKind(type_))
        return intValue_ == other.intValue_;
    switch (type_)
    {
    case DecimalType:
        // The comparison is exact, without a tolerance: 0.1 + 0.2 and 0.3 count as different.
        return !std::isnan(decimalValue_) && !std::isnan(other.decimalValue_) && decimalValue_ == other.decimalValue_;
    case DateType:
        return narrowValue_ == other.narrowValue_;
    case BooleanType:
        return boolValue_ == other.boolValue_;
    // Narrow text ends here too, so Differs is true for it even against an identical copy.
    default:
        return false;
    }
}

std::wstring ZelProperty::GetChoiceText() const
{
    if (!choices_.empty())
    {
        for (const Choice& choice : choices_)
        {
            if (choice.first == intValue_)
                return choice.second;
        }
        // Own choices are final: an id missing from them gives empty text and the server list is
        // not consulted.
        return {};
    }
    const auto& list = ZelGlobalData::GetInstance().GetDefAuxDataList(listId_);
    const auto found = list.find(intValue_);
    // Each entry is a pair of id and text stored under its id, hence the double "second".
    return found != list.end() ? found->second.second : std::wstring();
}

void ZelProperty::SelectChoiceByText(const std::wstring& text)
{
    if (!choices_.empty())
    {
        for (const Choice& choice : choices_)
        {
            if (choice.second == text)
            {
                // The first match wins: with (1, "Low"), (2, "High"), (3, "High") the text "High"
                // selects 2.
                intValue_ = choice.first;
                return;
            }
        }
        return;
    }
    // The list is keyed by id, so finding a text means walking through it.
    for (const auto& [id, entry] : ZelGlobalData::GetInstance().GetDefAuxDataList(listId_))
    {
        if (entry.second == text)
        {
            // The id is taken from the entry, while GetChoiceText searches by the map key; the two
            // must agree for the chosen text to be found again.
            intValue_ = entry.first;
            return;
        }
    }
}
