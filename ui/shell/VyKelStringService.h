#pragma once
// The plug-in's error string service.

#include "host/framework/CErrorStringService.h"

/**
    Registered under 0x18621E on the plug-in's error-string provider: the host asks it for the text
    of an error code in the plug-in's range (0x186200), which it finds in the error-string table 650
    of the plug-in's resources. The table is empty, as no operation of the plug-in raises a host
    error of its own, so every code answers empty and the host shows its generic text. No state.
*/
class VyKelStringService final : public hs::CErrorStringService
{
public:
    explicit VyKelStringService(hs::IPMUnknown* boss);
    ~VyKelStringService() override;
};
