/*
 * Keeps one pointer to the modal service in use, starting at a default created on first use.
 */
#include "ui/toolkit/VyModalService.h"

#include "ui/toolkit/VyDefaultModalService.h"

namespace
{
VyDefaultModalService& DefaultService()
{
    static VyDefaultModalService service;
    return service;
}

VyModalService*& InstalledService()
{
    static VyModalService* service = &DefaultService();
    return service;
}
} // namespace

VyModalService& GetModalService()
{
    return *InstalledService();
}

VyModalService* InstallModalService(VyModalService* service)
{
    VyModalService* previous = InstalledService();
    // Null is replaced by the default here, so GetModalService can dereference the pointer
    // unchecked.
    InstalledService() = service != nullptr ? service : &DefaultService();
    return previous;
}
