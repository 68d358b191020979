#pragma once
// The user-interface plug-in's view of the signed-in user's privileges.

#include <memory>

/**
    Process-wide facade over the model plug-in's privileges (IZelPrivileges on the workspace of the
    host session). It attaches once, when it is created on first use: when the model plug-in does
    not answer the interface at that moment, every check answers false for the rest of the
    process, even after the interface appears. Detach (shut-down) releases it for good.

    Ids are the server's; configuration unit 0 holds the general privileges and scope 0 means
    none. The decision order is the model plug-in's: the facade passes its arguments on
    unchanged. Creation and Detach on the main thread; no lock. A reference still held when the
    process ends is abandoned, not released. Not copyable.
*/
class ZelPrivileges
{
public:
    class Impl;

    static ZelPrivileges& GetInstance();
    virtual ~ZelPrivileges();

    ZelPrivileges(const ZelPrivileges&) = delete;
    ZelPrivileges& operator=(const ZelPrivileges&) = delete;

    bool HasPrivilege(int privilegeId, int configUnitId, int scopeId) const;
    // The privilege for objects in the given stage.
    bool HasStagePrivilege(int privilegeId, int stageId, int configUnitId, int scopeId) const;
    void Detach();

private:
    ZelPrivileges();

    std::unique_ptr<Impl> impl_;
};
