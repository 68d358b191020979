/*
 * Exercises reading the interface language and scale from the host's settings, rolling back undo
 * steps, finding a paragraph style by name prefix and list level, and turning host strings and
 * file paths into wide text. The settings tests change values on a running test host and call
 * again, and hidden interfaces stand for a host that lacks a service. The undo tests start from a
 * fixture with three steps, the style tests from a small tree of styles built in SetUp.
 */
#include "commonZi/ZiSessionUtils.h"

#include "common/VyFileUtils.h"
#include "host/CommandTestPlugIn.h"
#include "host/base/HostConstants.h"
#include "host/base/IDFile.h"
#include "host/base/PMString.h"
#include "host/journal/Faults.h"
#include "host/objects/InterfacePtr.h"
#include "host/base/HostSettings.h"
#include "host/styles/IStyleAttributes.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(ZiSessionUtilsTest, LanguageCodeOfTheHostsInterfaceLocale)
{
    // Ids 39 and 40 give the full code "en_US", while 0 and 99, which have no entry of their own,
    // fall back to the bare "en".
    const struct {
        hs::int32 languageId;
        const char* code;
    } rows[] = {{1, "en_US"}, {3, "de_DE"}, {38, "vi_VN"}, {39, "en_US"}, {40, "en_US"}, {0, "en"}, {99, "en"}};
    // One host serves all rows, so the language must be read from the settings at each call; a
    // remembered code would fail from the second row on.
    hs::TestHost host;
    for (const auto& row : rows) {
        host->GetSettings().languageId = row.languageId;
        EXPECT_EQ(GetUILanguageCode(), row.code) << "language id " << row.languageId;
    }
}

TEST(ZiSessionUtilsTest, ScaleFactorFromTheInterfaceScalingPreference)
{
    hs::TestHost host;
    host->GetSettings().interfaceScaling = 2;
    EXPECT_FLOAT_EQ(GetUIScaleFactor(), 1.5f);
    host->GetSettings().interfaceScaling = 0;
    EXPECT_FLOAT_EQ(GetUIScaleFactor(), 1.0f);
    // Back to 2, which gave 1.5 above. The 1.0 below can then come only from the hidden interface,
    // not from the 0 set before.
    host->GetSettings().interfaceScaling = 2;
    host->GetFaults().HideInterface(hs::kSessionWorkspaceBoss, hs::IID_IINTERFACESCALINGPREFS);
    EXPECT_FLOAT_EQ(GetUIScaleFactor(), 1.0f) << "no preference";
}

// A test document with three undo steps, each setting its counter: 1, 2, 3.
void MakeThreeSteps(cmdtest::Fixture& fixture)
{
    // A failed ASSERT leaves this helper but not the calling test, which would go on with fewer
    // steps.
    for (int value = 1; value <= 3; ++value)
        ASSERT_EQ(fixture.Set(value), hs::kSuccess);
    ASSERT_EQ(GetUndoStepCount(&fixture.Doc()), 3);
}

TEST(ZiSessionUtilsTest, CommitUndoStepsUndoesTheStepsSinceTheSavedCountAndAtLeastOne)
{
    // The current count is 3. Saved 3 means no new steps, yet one is still undone and the counter
    // falls to 2. Saved 1 means two new steps, and undoing both leaves 1.
    const struct {
        int savedBelowCurrent;
        int counterAfter;
    } rows[] = {{0, 2}, {2, 1}};
    for (const auto& row : rows) {
        cmdtest::Fixture fixture;
        MakeThreeSteps(fixture);
        CommitUndoSteps(&fixture.Doc(), 3 - row.savedBelowCurrent);
        EXPECT_EQ(fixture.Counter(), row.counterAfter) << "saved " << row.savedBelowCurrent << " below current";
        // Step n sets the counter to n, so the number of steps left always equals the counter
        // here.
        EXPECT_EQ(GetUndoStepCount(&fixture.Doc()), row.counterAfter);
        EXPECT_EQ(fixture.Host().GetJournal().Texts("undo").back(), "close steps");
    }
}

TEST(ZiSessionUtilsTest, CommitUndoStepsWithoutHistoryDoesNothing)
{
    cmdtest::Fixture fixture;
    MakeThreeSteps(fixture);
    CommitUndoSteps(nullptr, 0);
    // Without the command history the count reads 0, though the three steps were made.
    fixture.Host()->GetFaults().HideInterface(hs::kCommandProcessorBoss, hs::IID_ICOMMANDHISTORY);
    EXPECT_EQ(GetUndoStepCount(&fixture.Doc()), 0);
    // The rule of undoing at least one step does not apply without a history: the counter stays at
    // 3 and the journal records no undo.
    CommitUndoSteps(&fixture.Doc(), 0);
    EXPECT_EQ(fixture.Counter(), 3);
    EXPECT_EQ(fixture.Host().GetJournal().Count("undo"), 0u);
}

// The session workspace's paragraph styles:
//   Lists/            (group)
//     "Numbered inner"   list level 1
//   "Numbered top"      no list level
//   "Bullet long"       no list level
//   "Bullet"            no list level
//   "Level two"         list level 2
class FindStyleByNameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        workspace_ = hs::InterfacePtr<hs::IStyleGroupManager>(host_->GetWorkspaceRef(), hs::IID_IPARASTYLEGROUPMANAGER);
        ASSERT_TRUE(workspace_);
        // Even the empty prefix finds nothing while the workspace has no styles.
        EXPECT_EQ(FindStyleByName(workspace_, L"", 1), hs::kInvalidUID) << "no styles yet";

        // The order of creation is the order the search meets the styles in, so the tests rely on
        // it: the group comes before the top-level styles, and "Bullet long" before "Bullet". An
        // invalid parent UID puts an entry at the top level.
        const hs::UID lists = workspace_->NewStyleGroup(hs::kInvalidUID, hs::PMString("Lists"));
        numberedInner_ = workspace_->NewStyle(lists, hs::PMString("Numbered inner"));
        SetListLevel(numberedInner_, 1);
        numberedTop_ = workspace_->NewStyle(hs::kInvalidUID, hs::PMString("Numbered top"));
        bulletLong_ = workspace_->NewStyle(hs::kInvalidUID, hs::PMString("Bullet long"));
        bullet_ = workspace_->NewStyle(hs::kInvalidUID, hs::PMString("Bullet"));
        levelTwo_ = workspace_->NewStyle(hs::kInvalidUID, hs::PMString("Level two"));
        SetListLevel(levelTwo_, 2);
    }

    // Styles that never pass through here have no list level at all, which the search treats
    // differently from a level that does not match.
    void SetListLevel(hs::UID style, hs::int32 level)
    {
        hs::InterfacePtr<hs::IStyleAttributes> attributes(hs::UIDRef(host_->GetSessionDataBase(), style),
                                                          hs::IID_ISTYLEATTRIBUTES);
        ASSERT_TRUE(attributes);
        attributes->SetIntAttribute(hs::kTextAttrListLevelBoss, level);
    }

    // Declared before workspace_, so the interface pointer is released while the host still
    // exists.
    hs::TestHost host_;
    hs::InterfacePtr<hs::IStyleGroupManager> workspace_;
    hs::UID numberedInner_ = hs::kInvalidUID;
    hs::UID numberedTop_ = hs::kInvalidUID;
    hs::UID bulletLong_ = hs::kInvalidUID;
    hs::UID bullet_ = hs::kInvalidUID;
    hs::UID levelTwo_ = hs::kInvalidUID;
};

TEST_F(FindStyleByNameTest, FirstMatchInDepthFirstHierarchyOrder)
{
    // Both "Numbered" styles would match value 1, one by its attribute and one by having none, so
    // the order alone decides for the one inside the group.
    const struct {
        const wchar_t* prefix;
        int value;
        hs::UID expected;
        const char* why;
    } rows[] = {
        {L"Numbered", 1, numberedInner_, "a group's style before a later top-level style"},
        {L"Bullet", 1, bulletLong_, "a prefix match before a later exact name"},
        {L"Numbered top", 1, numberedTop_, "no attribute matches value 1"},
        {L"Level", 2, levelTwo_, "the attribute's value"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FindStyleByName(workspace_, row.prefix, row.value), row.expected) << row.why;
}

TEST_F(FindStyleByNameTest, NoMatch)
{
    // A style without a list level counts as level 1, so the same name that is found with value 1
    // is missed with value 2.
    EXPECT_EQ(FindStyleByName(workspace_, L"Numbered top", 2), hs::kInvalidUID) << "no attribute, value 2";
    EXPECT_EQ(FindStyleByName(workspace_, L"Level", 1), hs::kInvalidUID) << "attribute 2, value 1";
    EXPECT_EQ(FindStyleByName(workspace_, L"bullet", 1), hs::kInvalidUID) << "case differs";
    EXPECT_EQ(FindStyleByName(workspace_, L"Bullet longer", 1), hs::kInvalidUID) << "name shorter than prefix";
    EXPECT_EQ(FindStyleByName(workspace_, L"Lists", 1), hs::kInvalidUID) << "groups are not styles";
}

TEST(ZiSessionUtilsTest, HostStringsAndFilesAsWideText)
{
    // D83D and DE00 combine to 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. The closing D800 has no
    // partner and becomes U+FFFD.
    const std::u16string utf16 = {u'a', 0xD83D, 0xDE00, u'b', 0xD800};
    EXPECT_EQ(PMStringToWString(hs::PMString::FromUTF16(utf16)), L"a\U0001F600b\uFFFD");
    EXPECT_EQ(PMStringToWString(hs::PMString()), L"");
    // The path goes to the file system's form and back unchanged, including a character beyond 16
    // bits.
    const std::wstring path = L"/tmp/Caf\u00E9 \U0001F600.indd";
    EXPECT_EQ(IDFileToWString(hs::IDFile(ToFileSystemPath(path))), path);
}

} // namespace
