/*
 * Keeps one value in memory per login field and preference, for threads that write and read at the
 * same time. Each public accessor forwards to the private Read or Write template, which locks the
 * shared mutex, copies one value and unlocks. Consistency therefore holds for a single value, not
 * for a group: a reader between SetUserId and SetLoginName can meet the new id with the old name.
 * Start-up stores the client type, user id and login name and moves the standalone flag as the
 * login goes on.
 */
#pragma once
// The model plug-in's implementation of IZelLoginData on the session workspace.

#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "host/framework/CPMUnknown.h"

#include <mutex>
#include <string>

/**
    Holds the signed-in user's session data for both plug-ins. The main thread writes them at
    start-up and the reverse-channel thread rewrites them on a re-login while other threads read
    them, so every accessor takes one mutex, and texts go in and out as copies made under it.
    Created by the host on the session workspace and kept until the session ends; nothing is
    persistent. Nothing here calls the host, so any thread holding a pointer taken on the main
    thread may use it.
*/
class ZelLoginDataModelImpl final : public hs::CPMUnknown<IZelLoginData>
{
public:
    // Only passes boss to the base. The fields take the initialisers at the end of the class, so a
    // getter has a defined answer before its setter has run.
    explicit ZelLoginDataModelImpl(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // This pair sets the pattern for those below: setter and getter name the same field. A Get
    // followed by a Set takes the lock twice, so a change computed from the old value can
    // overwrite what another thread wrote in between.
    void SetUserId(hs::int32 value) override { Write(userId_, value); }
    hs::int32 GetUserId() const override { return Read(userId_); }
    void SetSessionId(hs::int32 value) override { Write(sessionId_, value); }
    hs::int32 GetSessionId() const override { return Read(sessionId_); }
    // StartClient passes the stored type to the server client before logging in, so it must be set
    // by then; Startup does so first.
    void SetClientType(hs::int32 value) override { Write(clientType_, value); }
    hs::int32 GetClientType() const override { return Read(clientType_); }
    // The mutex does not guard the caller's own string, which must not change during the call.
    void SetLoginName(const std::wstring& value) override { Write(loginName_, value); }
    // Answers by value, so the caller's text stays valid when another thread sets a new name right
    // afterwards.
    std::wstring GetLoginName() const override { return Read(loginName_); }
    void SetAutoSaveMinutes(hs::int32 value) override { Write(autoSaveMinutes_, value); }
    hs::int32 GetAutoSaveMinutes() const override { return Read(autoSaveMinutes_); }
    void SetUserName(const std::wstring& value) override { Write(userName_, value); }
    std::wstring GetUserName() const override { return Read(userName_); }
    void SetPdfPresetSetting(bool value) override { Write(pdfPresetSetting_, value); }
    bool GetPdfPresetSetting() const override { return Read(pdfPresetSetting_); }
    void SetPdfOptimizerSetting(hs::int32 value) override { Write(pdfOptimizerSetting_, value); }
    hs::int32 GetPdfOptimizerSetting() const override { return Read(pdfOptimizerSetting_); }
    void SetPrefInt14(hs::int32 value) override { Write(prefInt14_, value); }
    hs::int32 GetPrefInt14() const override { return Read(prefInt14_); }
    void SetInitialised(bool value) override { Write(initialised_, value); }
    bool GetInitialised() const override { return Read(initialised_); }
    // StartClient sets true first, false once the login succeeded, and true again when the reverse
    // channel does not start, so another thread may briefly read false in a start that fails.
    // Startup loads the privileges only if the flag is false at the end.
    void SetStandalone(bool value) override { Write(standalone_, value); }
    bool GetStandalone() const override { return Read(standalone_); }
    void SetPrefFlag0(bool value) override { Write(prefFlag0_, value); }
    bool GetPrefFlag0() const override { return Read(prefFlag0_); }
    void SetPrefFlag1(bool value) override { Write(prefFlag1_, value); }
    bool GetPrefFlag1() const override { return Read(prefFlag1_); }
    void SetTextAdornmentSetting(hs::int32 value) override { Write(textAdornmentSetting_, value); }
    hs::int32 GetTextAdornmentSetting() const override { return Read(textAdornmentSetting_); }
    void SetCheckinSetting(bool value) override { Write(checkinSetting_, value); }
    bool GetCheckinSetting() const override { return Read(checkinSetting_); }
    void SetPrefInt8(hs::int32 value) override { Write(prefInt8_, value); }
    hs::int32 GetPrefInt8() const override { return Read(prefInt8_); }
    void SetVersionKeepSetting1(hs::int32 value) override { Write(versionKeepSetting1_, value); }
    hs::int32 GetVersionKeepSetting1() const override { return Read(versionKeepSetting1_); }
    void SetPrefInt10(hs::int32 value) override { Write(prefInt10_, value); }
    hs::int32 GetPrefInt10() const override { return Read(prefInt10_); }
    void SetVersionKeepSetting2(hs::int32 value) override { Write(versionKeepSetting2_, value); }
    hs::int32 GetVersionKeepSetting2() const override { return Read(versionKeepSetting2_); }
    void SetContentAutoUpdate(bool value) override { Write(contentAutoUpdate_, value); }
    bool GetContentAutoUpdate() const override { return Read(contentAutoUpdate_); }
    void SetPrefInt16(hs::int32 value) override { Write(prefInt16_, value); }
    hs::int32 GetPrefInt16() const override { return Read(prefInt16_); }
    void SetQueryPageSize(hs::int32 value) override { Write(queryPageSize_, value); }
    hs::int32 GetQueryPageSize() const override { return Read(queryPageSize_); }
    void SetPrefFlag18(bool value) override { Write(prefFlag18_, value); }
    bool GetPrefFlag18() const override { return Read(prefFlag18_); }
    void SetLoginInt2(hs::int32 value) override { Write(loginInt2_, value); }
    hs::int32 GetLoginInt2() const override { return Read(loginInt2_); }
    void SetPrefHostText20(const std::wstring& value) override { Write(prefHostText20_, value); }
    std::wstring GetPrefHostText20() const override { return Read(prefHostText20_); }
    void SetMathSetting1(const std::wstring& value) override { Write(mathSetting1_, value); }
    std::wstring GetMathSetting1() const override { return Read(mathSetting1_); }
    void SetNumberingStyleName(const std::wstring& value) override { Write(numberingStyleName_, value); }
    std::wstring GetNumberingStyleName() const override { return Read(numberingStyleName_); }
    void SetBulletStyleName(const std::wstring& value) override { Write(bulletStyleName_, value); }
    std::wstring GetBulletStyleName() const override { return Read(bulletStyleName_); }
    void SetPrefText24(const std::wstring& value) override { Write(prefText24_, value); }
    std::wstring GetPrefText24() const override { return Read(prefText24_); }
    void SetOverflowTolerance(hs::int32 value) override { Write(overflowTolerance_, value); }
    hs::int32 GetOverflowTolerance() const override { return Read(overflowTolerance_); }
    void SetAdFrameColour(hs::int32 value) override { Write(adFrameColour_, value); }
    hs::int32 GetAdFrameColour() const override { return Read(adFrameColour_); }
    void SetPrefText27(const std::wstring& value) override { Write(prefText27_, value); }
    std::wstring GetPrefText27() const override { return Read(prefText27_); }
    void SetPrefText28(const std::wstring& value) override { Write(prefText28_, value); }
    std::wstring GetPrefText28() const override { return Read(prefText28_); }
    void SetPrefText29(const std::wstring& value) override { Write(prefText29_, value); }
    std::wstring GetPrefText29() const override { return Read(prefText29_); }
    void SetPort(hs::int32 value) override { Write(port_, value); }
    hs::int32 GetPort() const override { return Read(port_); }
    void SetDamOption(bool value) override { Write(damOption_, value); }
    bool GetDamOption() const override { return Read(damOption_); }
    void SetIncludeAnchoredBinaries(bool value) override { Write(includeAnchoredBinaries_, value); }
    bool GetIncludeAnchoredBinaries() const override { return Read(includeAnchoredBinaries_); }
    void SetMathSetting2(const std::wstring& value) override { Write(mathSetting2_, value); }
    std::wstring GetMathSetting2() const override { return Read(mathSetting2_); }
    void SetPrefInt36(hs::int32 value) override { Write(prefInt36_, value); }
    hs::int32 GetPrefInt36() const override { return Read(prefInt36_); }

private:
    // The result is copied from the field before the lock is destroyed, so no writer can change it
    // halfway. Keep the return type a plain T: a reference would let callers read the field
    // without the mutex.
    template <class T>
    T Read(const T& field) const
    {
        // A std::mutex is not recursive, so code in Read or Write must not call an accessor of
        // this object.
        const std::lock_guard<std::mutex> lock(mutex_);
        return field;
    }

    // T is deduced from both arguments, so the field and the value must have exactly the same
    // type. Passing a bool for an hs::int32 field, for example, does not compile instead of
    // converting silently.
    template <class T>
    void Write(T& field, const T& value)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // If copying a long text throws, the field keeps its old text, the guard still unlocks the
        // mutex, and the exception reaches the setter's caller.
        field = value;
    }

    // Mutable because the const getters lock it too. It covers all the fields below, so each new
    // field must also be reached through Read and Write only.
    mutable std::mutex mutex_;
    // NotifyKillUser compares the server's request with the signed-in user's id, and StartClient
    // writes that id here before the login.
    hs::int32 userId_ = 0;
    hs::int32 sessionId_ = 0;
    hs::int32 clientType_ = 0;
    // Empty until set; StartClient stores the name from the local client service and shows it in
    // the status line once connected.
    std::wstring loginName_;
    hs::int32 autoSaveMinutes_ = 0;
    std::wstring userName_;
    bool pdfPresetSetting_ = false;
    hs::int32 pdfOptimizerSetting_ = 0;
    hs::int32 prefInt14_ = 0;
    bool initialised_ = true;
    // Starts true, the state without a server session, so that code asking before the login has
    // finished does not count on a server.
    bool standalone_ = true;
    bool prefFlag0_ = false;
    bool prefFlag1_ = false;
    hs::int32 textAdornmentSetting_ = 0;
    bool checkinSetting_ = false;
    hs::int32 prefInt8_ = 0;
    hs::int32 versionKeepSetting1_ = 0;
    hs::int32 prefInt10_ = 0;
    hs::int32 versionKeepSetting2_ = 0;
    bool contentAutoUpdate_ = false;
    // Unlike the other PrefInt values, which start at 0, this one answers 72 until it is set.
    hs::int32 prefInt16_ = 72;
    hs::int32 queryPageSize_ = 0;
    bool prefFlag18_ = false;
    hs::int32 loginInt2_ = 0;
    std::wstring prefHostText20_;
    std::wstring mathSetting1_;
    std::wstring numberingStyleName_;
    std::wstring bulletStyleName_;
    std::wstring prefText24_;
    hs::int32 overflowTolerance_ = 0;
    // The low 24 bits are all set, 16777215 in decimal, which fits a signed 32-bit value. A field
    // never set thus differs from one set to 0.
    hs::int32 adFrameColour_ = 0xFFFFFF;
    std::wstring prefText27_;
    std::wstring prefText28_;
    std::wstring prefText29_;
    // Answered until SetPort runs. The start-up code takes the port in its connection messages
    // from ZelClientConfig, not from here.
    hs::int32 port_ = 8080;
    bool damOption_ = false;
    bool includeAnchoredBinaries_ = false;
    std::wstring mathSetting2_;
    hs::int32 prefInt36_ = 0;
};
