/*
 * Passes the facade's calls on to the login data interface found on the session workspace. Attach
 * fetches that interface and Detach gives it back; both change the one pointer that every other
 * method tests before use. Readers go through a shared helper that supplies the empty value, so
 * they can be called at any time, also before Attach or after Detach.
 */
#include "session/detail/ZelLoginDataImpl.h"

#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "session/detail/SessionWorkspace.h"

namespace
{
// The reader's result, or the empty value while nothing is held.
template <class Result>
Result Read(const IZelLoginData* loginData, Result (IZelLoginData::*reader)() const)
{
    // Result is deduced from the member pointer, and Result{} value-initialises it: 0 for int,
    // false for bool, an empty string for std::wstring.
    return loginData != nullptr ? (loginData->*reader)() : Result{};
}
} // namespace

ZelLoginDataImpl::~ZelLoginDataImpl() = default;

int ZelLoginDataImpl::GetUserId() const
{
    return Read(loginData_, &IZelLoginData::GetUserId);
}

int ZelLoginDataImpl::GetSessionId() const
{
    return Read(loginData_, &IZelLoginData::GetSessionId);
}

int ZelLoginDataImpl::GetClientType() const
{
    return Read(loginData_, &IZelLoginData::GetClientType);
}

void ZelLoginDataImpl::SetLoginName(const std::wstring& loginName)
{
    // While nothing is held the name is dropped, not kept for a later Attach.
    if (loginData_ != nullptr)
        loginData_->SetLoginName(loginName);
}

std::wstring ZelLoginDataImpl::GetLoginName() const
{
    // The text is returned by value, so it stays usable after Detach.
    return Read(loginData_, &IZelLoginData::GetLoginName);
}

int ZelLoginDataImpl::GetAutoSaveMinutes() const
{
    return Read(loginData_, &IZelLoginData::GetAutoSaveMinutes);
}

std::wstring ZelLoginDataImpl::GetUserName() const
{
    return Read(loginData_, &IZelLoginData::GetUserName);
}

bool ZelLoginDataImpl::GetPdfPresetSetting() const
{
    return Read(loginData_, &IZelLoginData::GetPdfPresetSetting);
}

int ZelLoginDataImpl::GetPdfOptimizerSetting() const
{
    return Read(loginData_, &IZelLoginData::GetPdfOptimizerSetting);
}

bool ZelLoginDataImpl::GetInitialised() const
{
    // False can come from the interface or from nothing being held; GetAttached tells the two
    // apart.
    return Read(loginData_, &IZelLoginData::GetInitialised);
}

bool ZelLoginDataImpl::GetStandalone() const
{
    return Read(loginData_, &IZelLoginData::GetStandalone);
}

int ZelLoginDataImpl::GetTextAdornmentSetting() const
{
    return Read(loginData_, &IZelLoginData::GetTextAdornmentSetting);
}

bool ZelLoginDataImpl::GetCheckinSetting() const
{
    return Read(loginData_, &IZelLoginData::GetCheckinSetting);
}

int ZelLoginDataImpl::GetVersionKeepSetting1() const
{
    return Read(loginData_, &IZelLoginData::GetVersionKeepSetting1);
}

int ZelLoginDataImpl::GetVersionKeepSetting2() const
{
    return Read(loginData_, &IZelLoginData::GetVersionKeepSetting2);
}

int ZelLoginDataImpl::GetQueryPageSize() const
{
    // A page size of 0 may just mean that nothing is held.
    return Read(loginData_, &IZelLoginData::GetQueryPageSize);
}

void ZelLoginDataImpl::Attach()
{
    IZelLoginData* attached = QuerySessionWorkspaceInterface<IZelLoginData>();
    // The new reference is taken before the old one is released, so attaching again to the same
    // object cannot drop its last reference in between. When the query finds nothing, the old
    // interface is still given up and the object ends unattached.
    Detach();
    loginData_ = attached;
}

void ZelLoginDataImpl::Detach()
{
    if (loginData_ != nullptr)
        loginData_->Release();
    // Clearing the pointer makes a second Detach do nothing and returns the readers to their empty
    // values.
    loginData_ = nullptr;
}

std::wstring ZelLoginDataImpl::GetPrefText24() const
{
    return Read(loginData_, &IZelLoginData::GetPrefText24);
}

std::wstring ZelLoginDataImpl::GetMathSetting1() const
{
    return Read(loginData_, &IZelLoginData::GetMathSetting1);
}

std::wstring ZelLoginDataImpl::GetNumberingStyleName() const
{
    return Read(loginData_, &IZelLoginData::GetNumberingStyleName);
}

std::wstring ZelLoginDataImpl::GetBulletStyleName() const
{
    return Read(loginData_, &IZelLoginData::GetBulletStyleName);
}

int ZelLoginDataImpl::GetAdFrameColour() const
{
    return Read(loginData_, &IZelLoginData::GetAdFrameColour);
}

int ZelLoginDataImpl::GetOverflowTolerance() const
{
    return Read(loginData_, &IZelLoginData::GetOverflowTolerance);
}

bool ZelLoginDataImpl::GetDamOption() const
{
    return Read(loginData_, &IZelLoginData::GetDamOption);
}

bool ZelLoginDataImpl::GetIncludeAnchoredBinaries() const
{
    return Read(loginData_, &IZelLoginData::GetIncludeAnchoredBinaries);
}

std::wstring ZelLoginDataImpl::GetMathSetting2() const
{
    return Read(loginData_, &IZelLoginData::GetMathSetting2);
}

bool ZelLoginDataImpl::GetContentAutoUpdate() const
{
    return Read(loginData_, &IZelLoginData::GetContentAutoUpdate);
}
