#pragma once
// The signed-in user's session data, answered by the model plug-in on the session workspace.

#include "host/objects/IPMUnknown.h"

#include <string>

/**
    The facts about the signed-in user that both plug-ins read: the ids of the user and the
    session, the names and the user's preferences from the server. The model plug-in fills them at
    its start-up and at every login; nothing is stored on disk. Operations come as pairs, setter
    before getter, in a fixed order shared by both plug-ins: the "kept only" values are read by
    nothing but keep their place.

    Text getters return copies: the reverse-channel thread rewrites the values on a re-login while
    other threads read them. Initial values are 0, false or empty, except: initialised and
    standalone true, advert frame colour 0xFFFFFF, port 8080 and preference int 16 72. No
    operation fails.
*/
class IZelLoginData : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A28};

    virtual void SetUserId(hs::int32 value) = 0;
    virtual hs::int32 GetUserId() const = 0;
    virtual void SetSessionId(hs::int32 value) = 0;
    virtual hs::int32 GetSessionId() const = 0;
    // 2 interactive client, 4 engine.
    virtual void SetClientType(hs::int32 value) = 0;
    virtual hs::int32 GetClientType() const = 0;
    virtual void SetLoginName(const std::wstring& value) = 0;
    virtual std::wstring GetLoginName() const = 0;
    // 0 switches the automatic save off.
    virtual void SetAutoSaveMinutes(hs::int32 value) = 0;
    virtual hs::int32 GetAutoSaveMinutes() const = 0;
    virtual void SetUserName(const std::wstring& value) = 0;
    virtual std::wstring GetUserName() const = 0;
    virtual void SetPdfPresetSetting(bool value) = 0;
    virtual bool GetPdfPresetSetting() const = 0;
    virtual void SetPdfOptimizerSetting(hs::int32 value) = 0;
    virtual hs::int32 GetPdfOptimizerSetting() const = 0;
    virtual void SetPrefInt14(hs::int32 value) = 0;
    virtual hs::int32 GetPrefInt14() const = 0;
    virtual void SetInitialised(bool value) = 0;
    virtual bool GetInitialised() const = 0;
    virtual void SetStandalone(bool value) = 0;
    virtual bool GetStandalone() const = 0;
    virtual void SetPrefFlag0(bool value) = 0;
    virtual bool GetPrefFlag0() const = 0;
    virtual void SetPrefFlag1(bool value) = 0;
    virtual bool GetPrefFlag1() const = 0;
    virtual void SetTextAdornmentSetting(hs::int32 value) = 0;
    virtual hs::int32 GetTextAdornmentSetting() const = 0;
    virtual void SetCheckinSetting(bool value) = 0;
    virtual bool GetCheckinSetting() const = 0;
    virtual void SetPrefInt8(hs::int32 value) = 0;
    virtual hs::int32 GetPrefInt8() const = 0;
    // Maximum number of local versions kept per folder; 0 means no limit.
    virtual void SetVersionKeepSetting1(hs::int32 value) = 0;
    virtual hs::int32 GetVersionKeepSetting1() const = 0;
    virtual void SetPrefInt10(hs::int32 value) = 0;
    virtual hs::int32 GetPrefInt10() const = 0;
    // Maximum age in whole days of a local version against the newest one; 0 means no limit.
    virtual void SetVersionKeepSetting2(hs::int32 value) = 0;
    virtual hs::int32 GetVersionKeepSetting2() const = 0;
    virtual void SetContentAutoUpdate(bool value) = 0;
    virtual bool GetContentAutoUpdate() const = 0;
    virtual void SetPrefInt16(hs::int32 value) = 0;
    virtual hs::int32 GetPrefInt16() const = 0;
    virtual void SetQueryPageSize(hs::int32 value) = 0;
    virtual hs::int32 GetQueryPageSize() const = 0;
    virtual void SetPrefFlag18(bool value) = 0;
    virtual bool GetPrefFlag18() const = 0;
    virtual void SetLoginInt2(hs::int32 value) = 0;
    virtual hs::int32 GetLoginInt2() const = 0;
    virtual void SetPrefHostText20(const std::wstring& value) = 0;
    virtual std::wstring GetPrefHostText20() const = 0;
    virtual void SetMathSetting1(const std::wstring& value) = 0;
    virtual std::wstring GetMathSetting1() const = 0;
    virtual void SetNumberingStyleName(const std::wstring& value) = 0;
    virtual std::wstring GetNumberingStyleName() const = 0;
    virtual void SetBulletStyleName(const std::wstring& value) = 0;
    virtual std::wstring GetBulletStyleName() const = 0;
    virtual void SetPrefText24(const std::wstring& value) = 0;
    virtual std::wstring GetPrefText24() const = 0;
    virtual void SetOverflowTolerance(hs::int32 value) = 0;
    virtual hs::int32 GetOverflowTolerance() const = 0;
    virtual void SetAdFrameColour(hs::int32 value) = 0;
    virtual hs::int32 GetAdFrameColour() const = 0;
    virtual void SetPrefText27(const std::wstring& value) = 0;
    virtual std::wstring GetPrefText27() const = 0;
    virtual void SetPrefText28(const std::wstring& value) = 0;
    virtual std::wstring GetPrefText28() const = 0;
    virtual void SetPrefText29(const std::wstring& value) = 0;
    virtual std::wstring GetPrefText29() const = 0;
    virtual void SetPort(hs::int32 value) = 0;
    virtual hs::int32 GetPort() const = 0;
    virtual void SetDamOption(bool value) = 0;
    virtual bool GetDamOption() const = 0;
    virtual void SetIncludeAnchoredBinaries(bool value) = 0;
    virtual bool GetIncludeAnchoredBinaries() const = 0;
    virtual void SetMathSetting2(const std::wstring& value) = 0;
    virtual std::wstring GetMathSetting2() const = 0;
    virtual void SetPrefInt36(hs::int32 value) = 0;
    virtual hs::int32 GetPrefInt36() const = 0;
};
