/*
 * Keeps login and preference values in memory, so that tests can run code that reads or writes
 * them through IZelLoginData. Each setter copies its argument into one public field and the
 * matching getter returns that field, with no check or conversion in between. Data can flow either
 * way: a test fills a field and the tested code reads it through the getter, or that code calls a
 * setter and the test inspects the field. The accessors need no particular order. The reference
 * count is not stored here but asked of the boss object.
 */
#pragma once
// A stand-in for the model plug-in's login data, installed on the session workspace in tests.

#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "WorkspaceFake.h"
#include "host/framework/CPMUnknown.h"

#include <string>

/**
    Plain fields behind every accessor, all 0, false or empty at first; installed with
    InstallWorkspaceFake. References counts the references held on the workspace (the object it
    lives on).
*/
class FakeLoginData final : public hs::CPMUnknown<IZelLoginData>
{
public:
    // The boss goes straight to CPMUnknown; fBoss, which References reads, comes from that base
    // class and not from a member declared here.
    explicit FakeLoginData(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // Counts anew on each call, so a test can compare the number before and after a piece of code
    // to see whether a reference taken in between is still held.
    int References() const { return CountReferences(fBoss); }

    // Numbers are stored as given: after SetUserId(-1), GetUserId returns -1, so a test can also
    // feed in unusual values.
    void SetUserId(hs::int32 value) override { userId = value; }
    hs::int32 GetUserId() const override { return userId; }
    void SetSessionId(hs::int32 value) override { sessionId = value; }
    hs::int32 GetSessionId() const override { return sessionId; }
    void SetClientType(hs::int32 value) override { clientType = value; }
    hs::int32 GetClientType() const override { return clientType; }
    // The argument is a reference, but the assignment copies the text, so the caller's string may
    // change or go away afterwards.
    void SetLoginName(const std::wstring& value) override { loginName = value; }
    // Returned by value: a string fetched earlier stays as it was when SetLoginName changes the
    // field.
    std::wstring GetLoginName() const override { return loginName; }
    // Stores the number and nothing more; no timer starts or changes here.
    void SetAutoSaveMinutes(hs::int32 value) override { autoSaveMinutes = value; }
    hs::int32 GetAutoSaveMinutes() const override { return autoSaveMinutes; }
    void SetUserName(const std::wstring& value) override { userName = value; }
    std::wstring GetUserName() const override { return userName; }
    void SetPdfPresetSetting(bool value) override { pdfPresetSetting = value; }
    bool GetPdfPresetSetting() const override { return pdfPresetSetting; }
    void SetPdfOptimizerSetting(hs::int32 value) override { pdfOptimizerSetting = value; }
    hs::int32 GetPdfOptimizerSetting() const override { return pdfOptimizerSetting; }
    void SetPrefInt14(hs::int32 value) override { prefInt14 = value; }
    hs::int32 GetPrefInt14() const override { return prefInt14; }
    // Independent of the other fields: true does not require a login to be set first, and false
    // clears none of the values stored earlier.
    void SetInitialised(bool value) override { initialised = value; }
    bool GetInitialised() const override { return initialised; }
    void SetStandalone(bool value) override { standalone = value; }
    bool GetStandalone() const override { return standalone; }
    void SetPrefFlag0(bool value) override { prefFlag0 = value; }
    bool GetPrefFlag0() const override { return prefFlag0; }
    void SetPrefFlag1(bool value) override { prefFlag1 = value; }
    bool GetPrefFlag1() const override { return prefFlag1; }
    void SetTextAdornmentSetting(hs::int32 value) override { textAdornmentSetting = value; }
    hs::int32 GetTextAdornmentSetting() const override { return textAdornmentSetting; }
    void SetCheckinSetting(bool value) override { checkinSetting = value; }
    bool GetCheckinSetting() const override { return checkinSetting; }
    void SetPrefInt8(hs::int32 value) override { prefInt8 = value; }
    hs::int32 GetPrefInt8() const override { return prefInt8; }
    // Shares nothing with SetVersionKeepSetting2: with 3 stored here and 5 there, each getter
    // returns its own number.
    void SetVersionKeepSetting1(hs::int32 value) override { versionKeepSetting1 = value; }
    hs::int32 GetVersionKeepSetting1() const override { return versionKeepSetting1; }
    void SetPrefInt10(hs::int32 value) override { prefInt10 = value; }
    hs::int32 GetPrefInt10() const override { return prefInt10; }
    void SetVersionKeepSetting2(hs::int32 value) override { versionKeepSetting2 = value; }
    hs::int32 GetVersionKeepSetting2() const override { return versionKeepSetting2; }
    void SetContentAutoUpdate(bool value) override { contentAutoUpdate = value; }
    bool GetContentAutoUpdate() const override { return contentAutoUpdate; }
    void SetPrefInt16(hs::int32 value) override { prefInt16 = value; }
    hs::int32 GetPrefInt16() const override { return prefInt16; }
    // The field starts at 0, so a test whose code needs a positive size has to set one first.
    void SetQueryPageSize(hs::int32 value) override { queryPageSize = value; }
    hs::int32 GetQueryPageSize() const override { return queryPageSize; }
    void SetPrefFlag18(bool value) override { prefFlag18 = value; }
    bool GetPrefFlag18() const override { return prefFlag18; }
    void SetLoginInt2(hs::int32 value) override { loginInt2 = value; }
    hs::int32 GetLoginInt2() const override { return loginInt2; }
    void SetPrefHostText20(const std::wstring& value) override { prefHostText20 = value; }
    std::wstring GetPrefHostText20() const override { return prefHostText20; }
    void SetMathSetting1(const std::wstring& value) override { mathSetting1 = value; }
    std::wstring GetMathSetting1() const override { return mathSetting1; }
    void SetNumberingStyleName(const std::wstring& value) override { numberingStyleName = value; }
    std::wstring GetNumberingStyleName() const override { return numberingStyleName; }
    void SetBulletStyleName(const std::wstring& value) override { bulletStyleName = value; }
    std::wstring GetBulletStyleName() const override { return bulletStyleName; }
    void SetPrefText24(const std::wstring& value) override { prefText24 = value; }
    std::wstring GetPrefText24() const override { return prefText24; }
    void SetOverflowTolerance(hs::int32 value) override { overflowTolerance = value; }
    hs::int32 GetOverflowTolerance() const override { return overflowTolerance; }
    // The colour passes through as one integer; it is not split into components or converted here.
    void SetAdFrameColour(hs::int32 value) override { adFrameColour = value; }
    hs::int32 GetAdFrameColour() const override { return adFrameColour; }
    void SetPrefText27(const std::wstring& value) override { prefText27 = value; }
    std::wstring GetPrefText27() const override { return prefText27; }
    void SetPrefText28(const std::wstring& value) override { prefText28 = value; }
    std::wstring GetPrefText28() const override { return prefText28; }
    void SetPrefText29(const std::wstring& value) override { prefText29 = value; }
    std::wstring GetPrefText29() const override { return prefText29; }
    void SetPort(hs::int32 value) override { port = value; }
    hs::int32 GetPort() const override { return port; }
    void SetDamOption(bool value) override { damOption = value; }
    bool GetDamOption() const override { return damOption; }
    void SetIncludeAnchoredBinaries(bool value) override { includeAnchoredBinaries = value; }
    bool GetIncludeAnchoredBinaries() const override { return includeAnchoredBinaries; }
    void SetMathSetting2(const std::wstring& value) override { mathSetting2 = value; }
    std::wstring GetMathSetting2() const override { return mathSetting2; }
    void SetPrefInt36(hs::int32 value) override { prefInt36 = value; }
    hs::int32 GetPrefInt36() const override { return prefInt36; }

    // Public, so that a test can prepare or check values without the accessors. The initialisers
    // on the numbers and flags matter, because the constructor sets none of them itself.
    hs::int32 userId = 0;
    hs::int32 sessionId = 0;
    hs::int32 clientType = 0;
    // The text fields need no initialiser, since a default-constructed std::wstring is empty.
    std::wstring loginName;
    hs::int32 autoSaveMinutes = 0;
    std::wstring userName;
    bool pdfPresetSetting = false;
    hs::int32 pdfOptimizerSetting = 0;
    hs::int32 prefInt14 = 0;
    // Starts false, so code that asks GetInitialised sees false until a test or the code itself
    // stores true.
    bool initialised = false;
    bool standalone = false;
    bool prefFlag0 = false;
    bool prefFlag1 = false;
    hs::int32 textAdornmentSetting = 0;
    bool checkinSetting = false;
    hs::int32 prefInt8 = 0;
    hs::int32 versionKeepSetting1 = 0;
    hs::int32 prefInt10 = 0;
    hs::int32 versionKeepSetting2 = 0;
    bool contentAutoUpdate = false;
    hs::int32 prefInt16 = 0;
    hs::int32 queryPageSize = 0;
    bool prefFlag18 = false;
    hs::int32 loginInt2 = 0;
    std::wstring prefHostText20;
    std::wstring mathSetting1;
    std::wstring numberingStyleName;
    std::wstring bulletStyleName;
    std::wstring prefText24;
    hs::int32 overflowTolerance = 0;
    hs::int32 adFrameColour = 0;
    std::wstring prefText27;
    std::wstring prefText28;
    std::wstring prefText29;
    hs::int32 port = 0;
    bool damOption = false;
    bool includeAnchoredBinaries = false;
    std::wstring mathSetting2;
    hs::int32 prefInt36 = 0;
};
