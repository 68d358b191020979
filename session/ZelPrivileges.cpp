/*
 * Forwards privilege checks and the final detach to one implementation object, which the lazily
 * created process-wide instance owns.
 */
#include "session/ZelPrivileges.h"

#include "common/VyModuleState.h"

#include "session/detail/ZelPrivilegesImpl.h"

ZelPrivileges& ZelPrivileges::GetInstance()
{
    // The lambda sits inside a member function, so it may call the private constructor.
    static VyModuleInstance<ZelPrivileges> instance([] { return new ZelPrivileges(); });
    return instance.Get();
}

ZelPrivileges::ZelPrivileges() : impl_(std::make_unique<ZelPrivilegesImpl>()) {}

// Defined here because unique_ptr needs the complete implementation type to delete it.
ZelPrivileges::~ZelPrivileges() = default;

bool ZelPrivileges::HasPrivilege(int privilegeId, int configUnitId, int scopeId) const
{
    return impl_->HasPrivilege(privilegeId, configUnitId, scopeId);
}

bool ZelPrivileges::HasStagePrivilege(int privilegeId, int stageId, int configUnitId, int scopeId) const
{
    return impl_->HasObjectPrivilege(privilegeId, stageId, configUnitId, scopeId);
}

void ZelPrivileges::Detach()
{
    impl_->Detach();
}
