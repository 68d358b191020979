#pragma once
// Shared by the tests of the library, document, publication-structure and other kinds' sheets: the
// property sheets' fixture with the command codes of the further lists these sheets read, the
// granted privileges as one set, and a property line that tells auxiliary values apart by index.

#include <fmt/format.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ui/properties/PropertySheetTestSupport.h"
#include "ui/properties/sheets/ZelObjectProperty.h"

namespace sheet_test {

using namespace property_sheet_test;

// Command codes of the configuration lists these sheets read.
constexpr int kGetUsers = 32;
constexpr int kGetIPStages = 157;
constexpr int kGetDefAuxPublicity = 181;
constexpr int kGetGIStages = 206;
constexpr int kGetObjFuncStages = 249;
constexpr int kGetObjFuncClasses = 250;
constexpr int kGetTaskNames = 251;
constexpr int kGetDocNames = 252;
constexpr int kGetBinaryFileTypes = 296;
constexpr int kGetBinaryStages = 297;
constexpr int kGetDummyLayouts = 302;

// A privilege granted in a CE and privilege group, (0, 0) for a general one.
using GrantedPrivilege = std::tuple<int, int, int>;

// One line per property: "key | label | type | value | choices | edit or read", the key with its
// index suffix (ZelProperty::GetKey), the choices as "id=text" joined by ",".
inline std::string Line(const ZelProperty& property)
{
    std::string choices;
    for (const auto& [id, text] : property.GetChoices())
        choices += fmt::format("{}{}={}", choices.empty() ? "" : ",", id, Utf16ToUtf8(text));
    return fmt::format("{} | {} | {} | {} | {} | {}", property.GetKey(), Utf16ToUtf8(property.GetLabel()),
                       property.GetType(), Utf16ToUtf8(property.GetValueText()), choices,
                       property.IsEditable() ? "edit" : "read");
}

inline std::vector<std::string> Lines(const std::vector<ZelProperty>& properties)
{
    std::vector<std::string> lines;
    for (const ZelProperty& property : properties)
        lines.push_back(Line(property));
    return lines;
}

// A library row: name at 5, the holder's id at 7, auxiliary values at 8.
inline SimServerRow LibraryRow(int id, std::wstring name, int holder, std::vector<SimServerRow> aux = {})
{
    return SimServerRow::ServerObject(8, id).Text(5, std::move(name)).Int(7, holder).Rows(8, aux);
}

// One row of a sheet's table: the privileges granted, the sheet, the item and the expected lines.
struct SheetCase
{
    const char* name;
    std::set<GrantedPrivilege> privileges;
    const ZelObjectProperty* sheet;
    ZelItem* item;
    std::vector<std::string> expected;
};

class SheetTest : public PropertySheetTest
{
protected:
    static void SetGranted(const std::set<GrantedPrivilege>& privileges) { grants.general = privileges; }
    int Count(int code) { return server_.Journal().CountForCode(code); }

    // The sheet's properties of the item with exactly these privileges granted.
    static std::vector<ZelProperty> PropertiesWith(const std::set<GrantedPrivilege>& privileges,
                                                   const ZelObjectProperty& sheet, ZelItem* item)
    {
        SetGranted(privileges);
        std::vector<ZelProperty> properties;
        sheet.GetItemProperties(properties, item);
        return properties;
    }

    static void Check(const std::vector<SheetCase>& cases)
    {
        for (const SheetCase& row : cases) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(Lines(PropertiesWith(row.privileges, *row.sheet, row.item)), row.expected);
        }
    }

    const std::set<GrantedPrivilege> editor_{{1007, 0, 0}};
};

} // namespace sheet_test
