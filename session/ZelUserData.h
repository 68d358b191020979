#pragma once
// One user of the server.

#include "session/ZelIdNameData.h"

/** A user of the server: id, display name and login name. */
class ZelUserData : public ZelIdNameData
{
public:
    ZelUserData() = default;
    ZelUserData(int id, std::wstring name, std::wstring loginName)
        : ZelIdNameData(id, std::move(name)), loginName_(std::move(loginName))
    {}

    const std::wstring& GetLoginName() const { return loginName_; }

private:
    std::wstring loginName_;
};
