/*
 * Reads the type id from a function-object item; a kind-4 item of another class also yields 0.
 */
#include "ui/browser/list/ItemsListObjFuncType.h"

#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemObjFunc.h"

int ItemsListObjFuncType(const ZelItem& item)
{
    if (item.GetKind() != 4)
        return 0;
    const auto* objFunc = dynamic_cast<const ZelItemObjFunc*>(&item);
    return objFunc != nullptr ? objFunc->GetData().typeId : 0;
}
