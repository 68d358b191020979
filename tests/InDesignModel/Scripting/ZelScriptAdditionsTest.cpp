// The application's read-only texts, the MathML properties, and the rules every provider shares:
// a code it does not handle goes to the base provider, a request that is neither get nor set is 1.

#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "InDesignModel/Scripting/ScriptProviderFixture.h"
#include "commonZi/KelPageItem.h"
#include "session/ZelLoginData.h"

namespace script_additions_test
{

using namespace ZelScriptCode;

// Drives the script providers with get, set, create and delete requests and compares the answers
// with the state behind them, read through the login data interface, a page item wrapper or the
// host's journal. The fixture adds only cleanup: the login data singleton outlives a test, so it
// is detached after each one, including those that never attached it.
class ScriptAdditionsTest : public ScriptProviderFixture
{
protected:
    void TearDown() override
    {
        // Detach comes before the base teardown, so the singleton lets go while the fixture's host
        // is still there.
        ZelLoginData::GetInstance().Detach();
        ScriptProviderFixture::TearDown();
    }
};

TEST_F(ScriptAdditionsTest, ApplicationTextsAreReadThroughTheLoginDataAndNeverWritten)
{
    const hs::InterfacePtr<IZelLoginData> loginData(Host()->GetWorkspaceRef(), IZelLoginData::kDefaultIID);
    ASSERT_TRUE(loginData);
    loginData->SetPrefText24(L"Preferencia 24");
    loginData->SetMathSetting2(L"math-2");
    // Each text differs, so a provider that mixed up the two math settings would fail the read of
    // "math-2" below.
    loginData->SetMathSetting1(L"math-1");
    ZelLoginData::GetInstance().Attach();

    const hs::ScriptObjectRef application = hs::ScriptObjectRef::Application();
    EXPECT_EQ(Script::Get(application, kPrefText24).value, Str("Preferencia 24"));
    EXPECT_EQ(Script::Get(application, kMathSetting2).value, Str("math-2"));
    EXPECT_EQ(Script::Set(application, {{kPrefText24, Str("other")}}).code, hs::kFailure);
    EXPECT_EQ(Script::Set(application, {{kMathSetting2, Str("other")}}).code, hs::kFailure);
    // The failure code alone would not show that the stored text survived the refused write.
    EXPECT_EQ(loginData->GetPrefText24(), L"Preferencia 24");
}

TEST_F(ScriptAdditionsTest, MathMLRoundTripsAsUtf8AndAWrongTypeChangesNothing)
{
    const hs::UID frame = AddFrame();
    const hs::ScriptObjectRef item = Item(frame);
    // The alpha takes two bytes in UTF-8, so a conversion that handles only ASCII would show.
    const char* formula = "<math><mi>α</mi></math>";
    ASSERT_EQ(Script::Set(item, {{kMathML, Str(formula)}}).code, hs::kSuccess);
    ASSERT_EQ(Script::Set(item, {{kIsMath, hs::ScriptData::Boolean(true)}}).code, hs::kSuccess);
    EXPECT_EQ(KelPageItem(Ref(frame)).GetMathML(), formula) << "UTF-8 in the record";
    EXPECT_TRUE(KelPageItem(Ref(frame)).IsMath());
    EXPECT_EQ(Script::Get(item, kMathML).value, Str(formula));
    // The same frame addressed as another object kind must see the flag set through the page item.
    EXPECT_EQ(Script::Get(hs::ScriptObjectRef::Of(hs::ScriptObjectKind::kMathMLItem, Ref(frame)), kIsMath).value,
              hs::ScriptData::Boolean(true));

    // Zero would read as false if it were coerced, so the flag still being true afterwards proves
    // the refusal.
    EXPECT_EQ(Script::Set(item, {{kIsMath, hs::ScriptData::Int32(0)}}).code, hs::kScriptDataAccessError);
    EXPECT_EQ(Script::Set(item, {{kMathML, hs::ScriptData::Int32(0)}}).code, hs::kScriptDataAccessError);
    EXPECT_TRUE(KelPageItem(Ref(frame)).IsMath());
    EXPECT_EQ(KelPageItem(Ref(frame)).GetMathML(), formula);
}

TEST_F(ScriptAdditionsTest, EveryProviderHandsOtherCodesToTheBaseAndAnswersOtherRequestKindsOne)
{
    const hs::UID frame = AddFrame();
    const hs::UID story = Text().AddStory("abc");
    // Each `own` code belongs to its provider, so a refused create or delete is due to the request
    // kind, not the code.
    const struct {
        const char* name;
        hs::ScriptObjectRef object;
        hs::ScriptID own;
    } rows[] = {
        {"application", hs::ScriptObjectRef::Application(), kPrefText24},
        {"document", Document(), kDocumentRecord},
        {"page", Page(), kPageRecord},
        {"page item", Item(frame), kTagIndex},
        {"MathML item", hs::ScriptObjectRef::Of(hs::ScriptObjectKind::kMathMLItem, Ref(frame)), kIsMath},
        {"text", hs::ScriptObjectRef::Text(Ref(story), 0, 1), kContentTag},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, an entry left by the previous row could satisfy the journal check.
        Host().GetJournal().Clear();
        EXPECT_EQ(Script::Get(row.object, kUnknownCode).code, hs::kFailure);
        // kFailure is also the answer to a wrong request kind; only the journal shows that the
        // base provider was reached.
        EXPECT_TRUE(Host().GetJournal().Contains("script", "base provider answers 'Vyzz'"));
        for (const auto kind : {hs::IScriptRequestData::kCreate, hs::IScriptRequestData::kDelete})
            EXPECT_EQ(Script::Send(row.object, kind, row.own).code, hs::kFailure);
    }
}

} // namespace script_additions_test
