/*
 * Records the logged-in user on a shape and later compares that record with the current user to
 * decide on changes, where each mode's check reads only fields that the same mode's stamping
 * fills.
 */
#include "ui/annotations/AnnotAuthor.h"

#include "commonZi/Annotations/VyAnnotShape.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "ui/session/VyLocalLoginUtils.h"

namespace
{
// The general privilege to change the annotations of others.
constexpr int kModifyAnyAnnotationPrivilege = 1148;
} // namespace

void StampAuthor(VyAnnotShape& shape)
{
    const ZelLoginData& login = ZelLoginData::GetInstance();
    const VyLocalLoginUtils& local = VyLocalLoginUtils::GetInstance();
    if (local.IsLocalMode())
        shape.SetAuthor(login.GetUserId(), login.GetLoginName(), local.GetCurrentPassword());
    else
        shape.SetAuthor(login.GetUserId(), login.GetUserName(), std::wstring());
}

bool CanModify(const VyAnnotShape& shape)
{
    const ZelLoginData& login = ZelLoginData::GetInstance();
    const VyLocalLoginUtils& local = VyLocalLoginUtils::GetInstance();
    // Local mode ignores both the user id and the privilege, so password and login name must match
    // together.
    if (local.IsLocalMode())
        return shape.GetAuthorPassword() == local.GetCurrentPassword()
               && shape.GetAuthorName() == login.GetLoginName();
    // A holder of the privilege passes whoever the author is; the ids are compared only without
    // it.
    return ZelPrivileges::GetInstance().HasPrivilege(kModifyAnyAnnotationPrivilege, 0, 0)
           || login.GetUserId() == shape.GetAuthorId();
}
