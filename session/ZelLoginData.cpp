/*
 * Gives the process one login-data object whose methods all forward to an implementation object
 * held by pointer. Attach connects that implementation to the interface the values come from and
 * Detach lets it go; the readers in between add no logic of their own. A change to how a value is
 * obtained or defaulted therefore belongs in the implementation, not here.
 */
#include "session/ZelLoginData.h"

#include "common/VyModuleState.h"

#include "session/detail/ZelLoginDataImpl.h"

ZelLoginData& ZelLoginData::GetInstance()
{
    // The lambda can reach the private constructor because it is written inside a member function.
    static VyModuleInstance<ZelLoginData> instance([] { return new ZelLoginData(); });
    return instance.Get();
}

// The implementation exists from construction on, so the forwarding methods need no null check on
// impl_, attached or not.
ZelLoginData::ZelLoginData() : impl_(std::make_unique<ZelLoginDataImpl>()) {}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete Impl,
// which the header only declares.
ZelLoginData::~ZelLoginData() = default;

void ZelLoginData::Attach()
{
    impl_->Attach();
}

void ZelLoginData::Detach()
{
    impl_->Detach();
}

IZelLoginData* ZelLoginData::GetAttachedInterface() const
{
    return impl_->GetAttached();
}

int ZelLoginData::GetUserId() const
{
    return impl_->GetUserId();
}

int ZelLoginData::GetSessionId() const
{
    return impl_->GetSessionId();
}

int ZelLoginData::GetClientType() const
{
    return impl_->GetClientType();
}

std::wstring ZelLoginData::GetLoginName() const
{
    return impl_->GetLoginName();
}

void ZelLoginData::SetLoginName(const std::wstring& loginName)
{
    impl_->SetLoginName(loginName);
}

std::wstring ZelLoginData::GetUserName() const
{
    return impl_->GetUserName();
}

int ZelLoginData::GetAutoSaveMinutes() const
{
    return impl_->GetAutoSaveMinutes();
}

bool ZelLoginData::GetPdfPresetSetting() const
{
    return impl_->GetPdfPresetSetting();
}

int ZelLoginData::GetPdfOptimizerSetting() const
{
    return impl_->GetPdfOptimizerSetting();
}

bool ZelLoginData::IsInitialised() const
{
    return impl_->GetInitialised();
}

bool ZelLoginData::IsStandalone() const
{
    return impl_->GetStandalone();
}

int ZelLoginData::GetTextAdornmentSetting() const
{
    return impl_->GetTextAdornmentSetting();
}

bool ZelLoginData::GetCheckinSetting() const
{
    return impl_->GetCheckinSetting();
}

int ZelLoginData::GetMaxLocalVersions() const
{
    // The implementation numbers the two version-keeping values: 1 is the count and 2 the age in
    // days.
    return impl_->GetVersionKeepSetting1();
}

int ZelLoginData::GetMaxLocalVersionAgeDays() const
{
    return impl_->GetVersionKeepSetting2();
}

int ZelLoginData::GetQueryPageSize() const
{
    return impl_->GetQueryPageSize();
}

std::wstring ZelLoginData::GetPrefText24() const
{
    return impl_->GetPrefText24();
}

std::wstring ZelLoginData::GetMathSetting1() const
{
    return impl_->GetMathSetting1();
}

std::wstring ZelLoginData::GetMathSetting2() const
{
    return impl_->GetMathSetting2();
}

std::wstring ZelLoginData::GetNumberingStyleName() const
{
    return impl_->GetNumberingStyleName();
}

std::wstring ZelLoginData::GetBulletStyleName() const
{
    return impl_->GetBulletStyleName();
}

int ZelLoginData::GetAdFrameColour() const
{
    return impl_->GetAdFrameColour();
}

int ZelLoginData::GetOverflowTolerance() const
{
    return impl_->GetOverflowTolerance();
}

bool ZelLoginData::GetDamOption() const
{
    return impl_->GetDamOption();
}

bool ZelLoginData::GetIncludeAnchoredBinaries() const
{
    return impl_->GetIncludeAnchoredBinaries();
}

bool ZelLoginData::IsXmlUpdateEnabled() const
{
    // The implementation calls this setting the content auto-update; it is the same value under
    // another name.
    return impl_->GetContentAutoUpdate();
}
