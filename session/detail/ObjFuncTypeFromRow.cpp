/*
 * Copies one server row into a record that keeps no tie to the row view, gathering the nested
 * names first because the record takes them in its constructor.
 */
#include "session/detail/ObjFuncTypeFromRow.h"

#include "soap/Commands/SDObjFuncName.h"
#include "soap/Commands/SDObjFuncType.h"

namespace zel_config_detail {

ZelObjFuncTypeData ObjFuncTypeFromRow(const SDObjFuncType& row)
{
    std::vector<ZelObjFuncTypeData::ObjFuncName> names;
    const int count = row.GetObjFuncNameCount();
    for (int i = 0; i < count; ++i) {
        // The view starts on a null array and GetObjFuncName points it at item i; it is read only
        // after that call succeeded.
        SDObjFuncName name(static_cast<vys__array*>(nullptr));
        if (!row.GetObjFuncName(i, name))
            continue;
        names.emplace_back(name.GetIntField0(), name.GetStringField1(), name.GetStringField2(),
                           std::array<int, 5>{name.GetIntField3(), name.GetIntField4(), name.GetIntField5(),
                                              name.GetIntField6(), name.GetIntField7()},
                           name.GetBoolField8(), name.GetIntField11());
    }
    // The list is moved in, so the names are not copied again.
    return ZelObjFuncTypeData(row.GetIntField0(), row.GetStringField1(), row.GetIntField2(),
                              row.GetIntField3(), row.GetIntField5(), std::move(names));
}

} // namespace zel_config_detail
