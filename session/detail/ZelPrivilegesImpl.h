#pragma once
// The implementation behind the privileges facade.

#include "session/ZelPrivileges.h"

class IZelPrivileges;

/**
    The forwarders of the privileges facade, in the order of the model plug-in's interface; each
    answers false while no interface is held.
*/
class ZelPrivileges::Impl
{
public:
    virtual ~Impl() = default;

    virtual bool HasObjectPrivilege(int privilegeId, int stageId, int configUnitId, int scopeId) const = 0;
    virtual bool HasPrivilege(int privilegeId, int configUnitId, int scopeId) const = 0;
    virtual void Detach() = 0;
};

/**
    Holds one reference to the model plug-in's IZelPrivileges, queried at construction, or none.
*/
class ZelPrivilegesImpl final : public ZelPrivileges::Impl
{
public:
    ZelPrivilegesImpl();
    ~ZelPrivilegesImpl() override;

    ZelPrivilegesImpl(const ZelPrivilegesImpl&) = delete;
    ZelPrivilegesImpl& operator=(const ZelPrivilegesImpl&) = delete;

    bool HasObjectPrivilege(int privilegeId, int stageId, int configUnitId, int scopeId) const override;
    bool HasPrivilege(int privilegeId, int configUnitId, int scopeId) const override;
    void Detach() override;

private:
    IZelPrivileges* privileges_ = nullptr;
};
