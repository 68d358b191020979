/*
 * Separates the login data facade from the plug-in interface behind it: an abstract set of
 * forwarders and the one class here that implements them over a held interface pointer. Attach has
 * to succeed before the readers give real data, and after Detach they fall back to empty values.
 * The state is that single pointer; no value is cached, so each reader call asks the interface
 * afresh.
 */
#pragma once
// The implementation behind the login data facade.

#include "session/ZelLoginData.h"

// The forward declaration is enough because only pointers to the interface appear here; code that
// calls through them needs its full header.
class IZelLoginData;

/**
    The forwarders of the login data facade, in the order of the model plug-in's interface. Each
    calls the same operation of the interface while one is held; otherwise readers answer 0, false
    or empty text and setters do nothing.
*/
class ZelLoginData::Impl
{
public:
    // Virtual, so that deleting through a pointer to this base runs the destructor of the
    // implementing class.
    virtual ~Impl() = default;

    virtual int GetUserId() const = 0;
    virtual int GetSessionId() const = 0;
    virtual int GetClientType() const = 0;
    virtual void SetLoginName(const std::wstring& loginName) = 0;
    virtual std::wstring GetLoginName() const = 0;
    virtual int GetAutoSaveMinutes() const = 0;
    virtual std::wstring GetUserName() const = 0;
    virtual bool GetPdfPresetSetting() const = 0;
    virtual int GetPdfOptimizerSetting() const = 0;
    virtual bool GetInitialised() const = 0;
    virtual bool GetStandalone() const = 0;
    virtual int GetTextAdornmentSetting() const = 0;
    virtual bool GetCheckinSetting() const = 0;
    virtual int GetVersionKeepSetting1() const = 0;
    virtual int GetVersionKeepSetting2() const = 0;
    virtual int GetQueryPageSize() const = 0;
    virtual std::wstring GetPrefText24() const = 0;
    // Reports no result; whether an interface was found shows in GetAttached.
    virtual void Attach() = 0;
    virtual void Detach() = 0;
    // Lends the pointer without adding a reference, so the caller must not release it, nor rely on
    // it after a later Attach or Detach unless it holds a reference of its own.
    virtual IZelLoginData* GetAttached() const = 0;
    virtual std::wstring GetMathSetting1() const = 0;
    virtual std::wstring GetNumberingStyleName() const = 0;
    virtual std::wstring GetBulletStyleName() const = 0;
    virtual int GetAdFrameColour() const = 0;
    virtual int GetOverflowTolerance() const = 0;
    virtual bool GetDamOption() const = 0;
    virtual bool GetIncludeAnchoredBinaries() const = 0;
    virtual std::wstring GetMathSetting2() const = 0;
    virtual bool GetContentAutoUpdate() const = 0;
};

/**
    Holds one reference to the model plug-in's IZelLoginData, or none while unattached.
*/
class ZelLoginDataImpl final : public ZelLoginData::Impl
{
public:
    ZelLoginDataImpl() = default;
    ~ZelLoginDataImpl() override;

    // A copy would share the pointer without a reference of its own, and detaching both objects
    // would release one reference twice.
    ZelLoginDataImpl(const ZelLoginDataImpl&) = delete;
    ZelLoginDataImpl& operator=(const ZelLoginDataImpl&) = delete;

    int GetUserId() const override;
    int GetSessionId() const override;
    int GetClientType() const override;
    void SetLoginName(const std::wstring& loginName) override;
    std::wstring GetLoginName() const override;
    int GetAutoSaveMinutes() const override;
    std::wstring GetUserName() const override;
    bool GetPdfPresetSetting() const override;
    int GetPdfOptimizerSetting() const override;
    bool GetInitialised() const override;
    bool GetStandalone() const override;
    int GetTextAdornmentSetting() const override;
    bool GetCheckinSetting() const override;
    int GetVersionKeepSetting1() const override;
    int GetVersionKeepSetting2() const override;
    int GetQueryPageSize() const override;
    std::wstring GetPrefText24() const override;
    void Attach() override;
    void Detach() override;
    IZelLoginData* GetAttached() const override { return loginData_; }
    std::wstring GetMathSetting1() const override;
    std::wstring GetNumberingStyleName() const override;
    std::wstring GetBulletStyleName() const override;
    int GetAdFrameColour() const override;
    int GetOverflowTolerance() const override;
    bool GetDamOption() const override;
    bool GetIncludeAnchoredBinaries() const override;
    std::wstring GetMathSetting2() const override;
    bool GetContentAutoUpdate() const override;

private:
    // Null exactly while unattached. Only Attach and Detach assign it; when set, it stands for one
    // reference that Detach must release.
    IZelLoginData* loginData_ = nullptr;
};
