/*
 * Forwards privilege questions to the interface queried once at construction; with none held, the
 * null test short-circuits and the answer is false.
 */
#include "session/detail/ZelPrivilegesImpl.h"

#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "session/detail/SessionWorkspace.h"

ZelPrivilegesImpl::ZelPrivilegesImpl() : privileges_(QuerySessionWorkspaceInterface<IZelPrivileges>()) {}

ZelPrivilegesImpl::~ZelPrivilegesImpl() = default;

bool ZelPrivilegesImpl::HasObjectPrivilege(int privilegeId, int stageId, int configUnitId, int scopeId) const
{
    return privileges_ != nullptr && privileges_->HasObjectPrivilege(privilegeId, stageId, configUnitId, scopeId);
}

bool ZelPrivilegesImpl::HasPrivilege(int privilegeId, int configUnitId, int scopeId) const
{
    return privileges_ != nullptr && privileges_->HasPrivilege(privilegeId, configUnitId, scopeId);
}

void ZelPrivilegesImpl::Detach()
{
    if (privileges_ != nullptr)
        privileges_->Release();
    // Clearing the pointer keeps a second Detach from releasing twice and makes later questions
    // answer false.
    privileges_ = nullptr;
}
