/*
 * Checks that the login data facade reads and writes through the workspace's interface while it is
 * attached and answers fixed defaults while it is not. FillModelValues loads a fake with known
 * values, Readings turns the facade's answers into one list of texts, and the tests compare that
 * list with kModelValues or kUnattached. The fake's reference count, set against baseline_, shows
 * whether the facade holds the interface. The facade is a single shared instance, so the fixture
 * detaches it after a test and the next one starts unattached.
 */
#include "session/ZelLoginData.h"

#include "FakeLoginData.h"
#include "host/journal/Faults.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
std::wstring Text(int value)
{
    return std::to_wstring(value);
}

// A bool result matches this overload exactly, so true becomes "true" and cannot pass for the
// integer 1. A reader whose type changes from bool to int therefore fails the comparison.
std::wstring Text(bool value)
{
    return value ? L"true" : L"false";
}

std::wstring Text(const std::wstring& value)
{
    return value;
}

// Every reader of the facade, in declaration order.
std::vector<std::wstring> Readings(const ZelLoginData& loginData)
{
    // Position is the sole link between a reader and its expected text: the 25 entries here must
    // keep the order of kUnattached and kModelValues, so a new reader needs a value at the same
    // place in both.
    return {Text(loginData.GetUserId()),
            Text(loginData.GetSessionId()),
            Text(loginData.GetClientType()),
            Text(loginData.GetLoginName()),
            Text(loginData.GetUserName()),
            Text(loginData.GetAutoSaveMinutes()),
            Text(loginData.GetPdfPresetSetting()),
            Text(loginData.GetPdfOptimizerSetting()),
            Text(loginData.IsInitialised()),
            Text(loginData.IsStandalone()),
            Text(loginData.GetTextAdornmentSetting()),
            Text(loginData.GetCheckinSetting()),
            Text(loginData.GetMaxLocalVersions()),
            Text(loginData.GetMaxLocalVersionAgeDays()),
            Text(loginData.GetQueryPageSize()),
            Text(loginData.GetPrefText24()),
            Text(loginData.GetMathSetting1()),
            Text(loginData.GetMathSetting2()),
            Text(loginData.GetNumberingStyleName()),
            Text(loginData.GetBulletStyleName()),
            Text(loginData.GetAdFrameColour()),
            Text(loginData.GetOverflowTolerance()),
            Text(loginData.GetDamOption()),
            Text(loginData.GetIncludeAnchoredBinaries()),
            Text(loginData.IsXmlUpdateEnabled())};
}

// Numbers read as 0, texts as empty and flags as false while the facade holds no interface.
const std::vector<std::wstring> kUnattached = {
    L"0", L"0", L"0", L"",     L"",  L"0", L"false", L"0", L"false", L"false", L"0",
    L"false", L"0", L"0", L"0", L"", L"", L"",  L"",      L"",  L"0",     L"0", L"false", L"false", L"false"};

// The model plug-in's values: every number distinct, so that a reader wired to the wrong
// operation shows.
const std::vector<std::wstring> kModelValues = {
    L"101", L"102", L"2",  L"ana", L"Ana Pérez", L"5",  L"true", L"150", L"true", L"true",  L"3",
    L"true", L"4",  L"30", L"25",  L"text-24", L"math-1",    L"math-2", L"Numbered", L"Bulleted", L"16711680",
    L"930", L"true", L"true", L"true"};

void FillModelValues(FakeLoginData& fake)
{
    fake.userId = 101;
    fake.sessionId = 102;
    fake.clientType = 2;
    fake.loginName = L"ana";
    fake.userName = L"Ana Pérez";
    fake.autoSaveMinutes = 5;
    fake.pdfPresetSetting = true;
    fake.pdfOptimizerSetting = 150;
    fake.initialised = true;
    fake.standalone = true;
    fake.textAdornmentSetting = 3;
    fake.checkinSetting = true;
    // These two come back through GetMaxLocalVersions and GetMaxLocalVersionAgeDays, which is why
    // 4 and 30 are the 13th and 14th entries of kModelValues.
    fake.versionKeepSetting1 = 4;
    fake.versionKeepSetting2 = 30;
    fake.queryPageSize = 25;
    fake.mathSetting1 = L"math-1";
    fake.mathSetting2 = L"math-2";
    fake.numberingStyleName = L"Numbered";
    fake.bulletStyleName = L"Bulleted";
    // 0xFF0000 is 16711680 in decimal, the text kModelValues expects.
    fake.adFrameColour = 0xFF0000;
    fake.damOption = true;
    fake.includeAnchoredBinaries = true;
    fake.overflowTolerance = 930;
    fake.contentAutoUpdate = true;
    fake.prefText24 = L"text-24";
    // Operations the facade does not read carry values it must not pick up instead.
    fake.prefInt14 = 914;
    fake.prefInt8 = 908;
    fake.prefInt10 = 910;
    fake.prefInt16 = 916;
    fake.loginInt2 = 902;
}

class ZelLoginDataTest : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the facade gives up its reference while
    // host_ is still alive.
    void TearDown() override { ZelLoginData::GetInstance().Detach(); }

    // Installs the fake with the model plug-in's values; the references the workspace holds
    // before the facade takes one are the baseline.
    FakeLoginData& InstallFake()
    {
        FakeLoginData* fake = InstallWorkspaceFake<FakeLoginData>();
        // A null result means no fake went in, and the values read later would not be the ones set
        // here, so the test stops at once.
        if (fake == nullptr)
            throw std::logic_error("the workspace already answers the login data");
        FillModelValues(*fake);
        // The count must be taken while the facade holds nothing; after a successful Attach it
        // would be one too high.
        baseline_ = fake->References();
        return *fake;
    }

    hs::TestHost host_;
    int baseline_ = 0;
};
} // namespace

// Walks through unattached, attached, attached again, detached and detached again, checking both
// the readings and the reference count after the changes of state.
TEST_F(ZelLoginDataTest, ReadersForwardOnlyWhileAttachedAndAttachKeepsOneReference)
{
    FakeLoginData& fake = InstallFake();
    ZelLoginData& loginData = ZelLoginData::GetInstance();

    EXPECT_EQ(Readings(loginData), kUnattached) << "unattached from its creation";
    loginData.SetLoginName(L"ignored");
    EXPECT_EQ(fake.loginName, L"ana") << "setters do nothing while unattached";
    EXPECT_EQ(fake.References(), baseline_);

    loginData.Attach();
    EXPECT_EQ(Readings(loginData), kModelValues);
    EXPECT_EQ(fake.References(), baseline_ + 1);

    // Whatever the second attach takes, one reference must be left: baseline_ + 2 here would mean
    // the earlier one leaked.
    loginData.Attach();
    EXPECT_EQ(Readings(loginData), kModelValues);
    EXPECT_EQ(fake.References(), baseline_ + 1) << "a second attach releases the interface held before";

    loginData.Detach();
    EXPECT_EQ(Readings(loginData), kUnattached);
    EXPECT_EQ(fake.References(), baseline_);
    loginData.Detach();
    EXPECT_EQ(fake.References(), baseline_) << "detaching twice releases nothing more";
}

// The name is checked on the fake as well as through the facade, because a facade that merely
// remembered the text would satisfy the second check alone.
TEST_F(ZelLoginDataTest, SetLoginNameReachesTheModelPlugin)
{
    FakeLoginData& fake = InstallFake();
    ZelLoginData& loginData = ZelLoginData::GetInstance();
    loginData.Attach();

    loginData.SetLoginName(L"local-user");
    EXPECT_EQ(fake.loginName, L"local-user");
    EXPECT_EQ(loginData.GetLoginName(), L"local-user");
}

// Covers an interface that is absent at first, then present, then gone again. Attach looks it up
// anew at each call, so a failed attach does not prevent a later one from succeeding.
TEST_F(ZelLoginDataTest, AttachWithoutTheInterfaceLeavesTheFacadeUnattached)
{
    ZelLoginData& loginData = ZelLoginData::GetInstance();
    loginData.Attach();
    EXPECT_EQ(Readings(loginData), kUnattached) << "the model plug-in does not answer the interface";

    FakeLoginData& fake = InstallFake();
    loginData.Attach();
    ASSERT_EQ(fake.References(), baseline_ + 1);

    // The interface disappears: the next attach drops the one it held and holds none.
    host_->GetFaults().HideInterface(hs::kSessionWorkspaceBoss, IZelLoginData::kDefaultIID);
    // The fake still exists, so its count can be read: it is back at baseline_ because the attach
    // that found nothing also released what was held.
    loginData.Attach();
    EXPECT_EQ(fake.References(), baseline_);
    EXPECT_EQ(Readings(loginData), kUnattached);
}
