#pragma once
// The query catalogue of departments.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of departments (object kind 14, subkey 0), fixed in the client. */
class ZelCQueryObjectDepartment : public ZelCQueryObject
{
public:
    ZelCQueryObjectDepartment();
    ~ZelCQueryObjectDepartment() override;

    /// "Departments", translated at each call.
    std::wstring GetName() const override;
};
