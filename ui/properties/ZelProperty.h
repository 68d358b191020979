#pragma once
// One typed value of the property palette, the saved filters and the content nodes' attributes.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <xercesc/util/XercesDefs.hpp>

class xsd__anyType;
class ZelPropertyComponent;
XERCES_CPP_NAMESPACE_BEGIN
class XSModel;
XERCES_CPP_NAMESPACE_END

/**
    A plain value object: a key towards the server, a translated label, a value type code, editing
    flags, the value in the field that suits the type, an optional second value (the upper bound of a
    range filter) and, for list types, its own choices. Copied freely; owns everything it holds.

    Value type codes: 1 text, 2 integer, 3 decimal, 4 date ("YYYY-MM-DD" in the narrow value),
    5 boolean, 6 path, 7 list (id of the chosen entry), 8 colour (0xRRGGBB), 9 narrow text (UTF-8),
    10 multi-choice list (ids joined by ","). Lists without choices of their own take them from the
    server's auxiliary-data list with the property's list id. Main thread only.
*/
class ZelProperty
{
public:
    using Choice = std::pair<int, std::wstring>;
    using Choices = std::vector<Choice>;

    enum Type
    {
        TextType = 1,
        IntegerType = 2,
        DecimalType = 3,
        DateType = 4,
        BooleanType = 5,
        PathType = 6,
        ListType = 7,
        ColourType = 8,
        NarrowTextType = 9,
        MultiListType = 10
    };

    ZelProperty();
    ZelProperty(const ZelProperty& other);
    ZelProperty& operator=(const ZelProperty& other);
    /** A list property with its own choices. */
    ZelProperty(Choices choices, int type, std::wstring label, std::string key, bool editable, int intValue,
                bool isInline, bool reloadOnChange);
    /** An auxiliary-data value: indexed. The value is taken from the typed item only when its class
        suits the type (string for 1, 6, 10; int for 2, 7, 8; double for 3; date for 4; boolean for
        5); any other item, null or type 9 leave the value empty. The item is not kept. */
    ZelProperty(int index, int type, std::wstring label, std::string key, int listId, bool sortChoices,
                bool editable, const xsd__anyType* value, bool isInline, bool reloadOnChange);
    ZelProperty(int type, std::wstring label, std::string key, bool editable, std::wstring textValue, bool isInline,
                bool reloadOnChange);
    ZelProperty(int type, std::wstring label, std::string key, bool editable, std::string narrowValue,
                bool isInline, bool reloadOnChange);
    ZelProperty(int type, std::wstring label, std::string key, bool editable, bool boolValue, bool isInline,
                bool reloadOnChange);
    ZelProperty(int type, std::wstring label, std::string key, bool editable, int intValue, bool isInline,
                bool reloadOnChange);
    ZelProperty(int type, std::wstring label, std::string key, bool editable, double decimalValue, bool isInline,
                bool reloadOnChange);
    virtual ~ZelProperty();

    const std::wstring& GetLabel() const { return label_; }
    /** The key as stored: what the server commands carry. */
    const std::string& GetBaseKey() const { return key_; }
    /** The key, and for an indexed property "_" and the index ("{}_{:d}"). */
    std::string GetKey() const;
    int GetIndex() const { return index_; }
    int GetListId() const { return listId_; }
    bool IsEditable() const { return editable_; }
    bool IsIndexed() const { return indexed_; }
    bool IsInline() const { return inline_; }
    bool IsReloadOnChange() const { return reloadOnChange_; }
    bool IsSortChoices() const { return sortChoices_; }
    int GetType() const { return type_; }
    const Choices& GetChoices() const { return choices_; }

    const std::wstring& GetTextValue() const { return textValue_; }
    const std::string& GetDateValue() const { return narrowValue_; }
    int GetIntValue() const { return intValue_; }
    double GetDecimalValue() const { return decimalValue_; }
    bool GetBoolValue() const { return boolValue_; }
    int GetSecondIntValue() const { return secondIntValue_; }
    double GetSecondDecimalValue() const { return secondDecimalValue_; }

    void SetTextValue(std::wstring value) { textValue_ = std::move(value); }
    void SetDateValue(std::string value) { narrowValue_ = std::move(value); }
    void SetIntValue(int value) { intValue_ = value; }
    void SetDecimalValue(double value) { decimalValue_ = value; }
    void SetBoolValue(bool value) { boolValue_ = value; }
    void SetSecondIntValue(int value) { secondIntValue_ = value; }
    void SetSecondDecimalValue(double value) { secondDecimalValue_ = value; }

    static void AddPropertyChoice(Choices& choices, int id, std::wstring text);

    /** The value in the "C" text form of its type (integers without grouping, decimals with six
        decimals, booleans "1"/"0", a narrow value read as UTF-8); empty for an unknown type. */
    std::wstring GetValueText() const;
    std::wstring GetSecondValueText() const;
    /** A new protocol value item of the first value, owned by the caller; null for an unknown type. */
    std::unique_ptr<xsd__anyType> ToTypedValue() const;

    /** Same label (case-sensitive), same type and equal first values; decimals never equal when one
        is NaN; type 9 and unknown types never equal. Keys, flags, choices and second values are not
        compared. */
    bool Equals(const ZelProperty& other) const;
    bool Differs(const ZelProperty& other) const { return !Equals(other); }

    /** The text of the chosen entry: own choices first, else the server list; empty when none. */
    std::wstring GetChoiceText() const;
    /** Chooses the first entry with exactly that text (own choices in order, else the server list by
        ascending id); the value stays when none has it. */
    void SelectChoiceByText(const std::wstring& text);

    /** A new editor of the property by its type, owned by the caller; null for a type outside 1-10. */
    std::unique_ptr<ZelPropertyComponent> CreateEditor(bool filterMode) const;

    /** Appends one property per attribute use of the named global complex type of the schema
        model (no namespace), in model order, skipping the names to leave out. Nothing for an
        unknown or simple type. An int/integer/long default that is not a whole number raises
        std::bad_cast to the caller. */
    static void BuildPropertiesFromSchemaType(const XERCES_CPP_NAMESPACE::XSModel& schema,
                                              const std::wstring& typeName, std::vector<ZelProperty>& properties,
                                              const std::set<std::wstring>& namesToLeaveOut);
    /** Appends (i, translated value) for the i-th value from 1; returns the position of the last
        value equal to the default, 0 without one. */
    static int BuildEnumChoices(const std::vector<std::wstring>& values, const std::wstring* defaultValue,
                                Choices& choices, const std::wstring& typeName);

private:
    int index_ = 0;
    int type_ = 0;
    int listId_ = 0;
    bool editable_ = false;
    bool indexed_ = false;
    bool inline_ = false;
    bool reloadOnChange_ = false;
    std::wstring label_;
    std::string key_;
    Choices choices_;
    std::wstring textValue_;
    std::string narrowValue_;
    int intValue_ = 0;
    double decimalValue_ = 0.0;
    bool boolValue_ = false;
    std::wstring secondTextValue_;
    std::string secondNarrowValue_;
    int secondIntValue_ = 0;
    double secondDecimalValue_ = 0.0;
    bool secondBoolValue_ = false;
    bool sortChoices_ = false;
};
