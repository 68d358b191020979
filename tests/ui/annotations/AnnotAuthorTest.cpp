// The author stamp and the author check of shapes, in local mode and with a server session.

#include "AnnotTestHost.h"

#include "ui/annotations/AnnotAuthor.h"

namespace annottest
{
namespace
{

// One author check: the session and privilege, the author written on the shape, and whether the
// user may change it. The name becomes part of the test's name, so it must be unique and hold
// letters, digits or underscores.
struct AuthorRow
{
    const char* name;
    bool local;
    bool privilege;
    hs::int32 authorId;
    std::wstring authorName;
    std::wstring authorPassword;
    bool expected;
};

// The user 7, "lena" ("Lena Ortiz"), whose local login's password is "secret".
class AnnotUserTest : public AnnotTestHost
{
protected:
    AnnotUserTest() : AnnotTestHost(false) {}

    void SetUp() override
    {
        // The base runs first; the lines after it fill in the login. The login name and the user
        // name differ on purpose of the checks: a stamp with the wrong one shows.
        AnnotTestHost::SetUp();
        login_->userId = 7;
        login_->loginName = L"lena";
        login_->userName = L"Lena Ortiz";
        VyLocalLoginUtils::GetInstance().SetCurrentPassword(L"secret");
    }
};

class AnnotAuthorTest : public AnnotUserTest, public ::testing::WithParamInterface<AuthorRow>
{
};

// With a server session the author's id or the privilege decides; in local mode the name and
// password must both match.
TEST_P(AnnotAuthorTest, CanModify)
{
    login_->standalone = GetParam().local;
    privileges_->answer = GetParam().privilege;
    VyAnnotTextShape note(0, 0, 10, 10);
    note.SetAuthor(GetParam().authorId, GetParam().authorName, GetParam().authorPassword);
    EXPECT_EQ(CanModify(note), GetParam().expected);
}

// The local rows that pass or fail by name and password carry id 0, not the user's 7, so the id
// cannot be what matches. The last row has the right id, the right name and the privilege, and
// still fails on its empty password.
INSTANTIATE_TEST_SUITE_P(
    Authors, AnnotAuthorTest,
    ::testing::Values(
        AuthorRow{"ServerOwnShape", false, false, 7, L"Lena Ortiz", L"", true},
        AuthorRow{"ServerOthersShape", false, false, 8, L"Tom", L"", false},
        AuthorRow{"ServerOthersShapeWithPrivilege", false, true, 8, L"Tom", L"", true},
        AuthorRow{"ServerOwnShapeWithPrivilege", false, true, 7, L"Lena Ortiz", L"", true},
        AuthorRow{"ServerOwnIdWhateverTheName", false, false, 7, L"someone", L"x", true},
        AuthorRow{"LocalSameNameAndPassword", true, false, 0, L"lena", L"secret", true},
        AuthorRow{"LocalOtherPassword", true, false, 0, L"lena", L"other", false},
        AuthorRow{"LocalOtherName", true, false, 0, L"tom", L"secret", false},
        AuthorRow{"LocalPrivilegeDoesNotCount", true, true, 7, L"lena", L"", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct StampRow
{
    bool local;
    std::wstring name;
    std::wstring password;
};

class AnnotStampTest : public AnnotUserTest
{
};

class AnnotStampModeTest : public AnnotUserTest, public ::testing::WithParamInterface<StampRow>
{
};

// Local mode: the login name and the local login's password; a server session: the user's name and
// no password.
TEST_P(AnnotStampModeTest, StampsTheUser)
{
    login_->standalone = GetParam().local;
    VyAnnotTextShape note(0, 0, 10, 10);
    StampAuthor(note);
    // The id is stamped in both modes, although the local check goes by name and password.
    EXPECT_EQ(note.GetAuthorId(), 7);
    EXPECT_EQ(note.GetAuthorName(), GetParam().name);
    EXPECT_EQ(note.GetAuthorPassword(), GetParam().password);
}

INSTANTIATE_TEST_SUITE_P(Modes, AnnotStampModeTest,
                         ::testing::Values(StampRow{true, L"lena", L"secret"}, StampRow{false, L"Lena Ortiz", L""}));

TEST_F(AnnotStampTest, AStampedShapePassesTheCheckInBothModes)
{
    for (const bool local : {true, false})
    {
        // The mode is set before the stamp, because stamp and check must agree on it: a server
        // stamp carries "Lena Ortiz" and no password, which the local check would refuse.
        login_->standalone = local;
        VyAnnotBezier stroke(0, 0);
        StampAuthor(stroke);
        EXPECT_TRUE(CanModify(stroke)) << local;
    }
}

} // namespace
} // namespace annottest
