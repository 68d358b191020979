#pragma once
// The query catalogue of the function objects of one type.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of the function objects of one type (object kind 4, subkey = the type
    id); the fields are the same for every type, the name is the type's name from the server. */
class ZelCQueryObjectObjFunc : public ZelCQueryObject
{
public:
    ZelCQueryObjectObjFunc(std::wstring name, int typeId);
    ~ZelCQueryObjectObjFunc() override;

    /// The type's name, untranslated.
    std::wstring GetName() const override;
    /// The type id.
    int GetSubkey() const override;

private:
    std::wstring name_;
    int typeId_;
};
