#pragma once
// One function-object class of the server.

#include "session/ZelIdNameData.h"

/** A function-object class: id, name and the function-object type it belongs to. */
class ZelObjFuncClassData : public ZelIdNameData
{
public:
    ZelObjFuncClassData() = default;
    ZelObjFuncClassData(int id, std::wstring name, int objFuncType)
        : ZelIdNameData(id, std::move(name)), objFuncType_(objFuncType)
    {}

    int GetObjFuncType() const { return objFuncType_; }

private:
    int objFuncType_ = 0;
};
