// The preferences: fresh values, the stored form and its absent fields, and setters that change
// (and mark) only what differs.

#include "InDesignModel/ContentManager/CVyKelPreferences.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "../Core/ModelWorkspaceHost.h"
#include "TestTemporaryHome.h"
#include "host/app/SessionDefaults.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/objects/ObjectModel.h"
#include "host/streams/IPMStream.h"
#include "host/streams/StreamUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace preferences_test
{

using Bytes = std::vector<hs::uchar>;

// Every field as text, in the stored order.
std::string Fields(const IVyKelPreferences& p)
{
    // The seven flags print as 0 or 1 with nothing between them. Doubles print with the stream's
    // default six significant digits, so 1.000000001 shows as 1; tests of tiny differences compare
    // the numbers themselves instead.
    std::ostringstream text;
    text << p.GetHighlightTags() << p.GetContinueTag() << p.GetShowUntaggedText() << p.GetShowRedPage()
         << p.GetShowAnnotLayer() << p.GetFlag6() << p.GetFlag7() << " " << p.GetAnnotDefaultValue2() << " "
         << p.GetAnnotDefaultValue1();
    double c[4];
    p.GetAnnotDefaultColour1(c[0], c[1], c[2], c[3]);
    text << " (" << c[0] << "," << c[1] << "," << c[2] << "," << c[3] << ")";
    p.GetAnnotDefaultColour2(c[0], c[1], c[2], c[3]);
    text << " (" << c[0] << "," << c[1] << "," << c[2] << "," << c[3] << ") " << p.GetShowInsertionPoints();
    p.GetAnnotDefaultColour3(c[0], c[1], c[2], c[3]);
    text << " (" << c[0] << "," << c[1] << "," << c[2] << "," << c[3] << ")";
    return text.str();
}

// Every field set away from its value at construction and its absent value.
void SetAll(IVyKelPreferences& p)
{
    p.SetHighlightTags(false);
    p.SetContinueTag(true);
    p.SetShowUntaggedText(true);
    p.SetShowRedPage(true);
    p.SetShowAnnotLayer(false);
    p.SetFlag6(true);
    p.SetFlag7(true);
    p.SetAnnotDefaultValue2(20.5);
    p.SetAnnotDefaultValue1(2.5);
    p.SetAnnotDefaultColour1(0.1, 0.2, 0.3, 0.4);
    p.SetAnnotDefaultColour2(0.5, 0.6, 0.7, 0.8);
    p.SetShowInsertionPoints(true);
    p.SetAnnotDefaultColour3(0.9, 0.25, 0.75, 0.125);
}

// Reads as seven flags, value 2, value 1, colours 1 and 2, the insertion-point flag and colour 3.
// Flag 6, the sixth digit, is 1 in a new object but 0 when stored data ends before it, so the two
// sets of defaults are not the same.
const char* const kFresh = "1000110 12 1 (0,0,0,1) (1,1,1,1) 0 (0,0,0,1)";
const char* const kAllSet = "0111011 20.5 2.5 (0.1,0.2,0.3,0.4) (0.5,0.6,0.7,0.8) 1 (0.9,0.25,0.75,0.125)";

// Works on preferences objects carried by commands that are created but not processed, so a test
// can fill and stream them without changing the session's own preferences.
class CVyKelPreferencesTest : public ::testing::Test
{
protected:
    // A new preferences object: the data of a new command.
    hs::InterfacePtr<IVyKelPreferences> Make()
    {
        // This command class serves only as a carrier of IVyKelPreferences; what the command would
        // do plays no part here.
        hs::InterfacePtr<hs::IPMUnknown> command(hs::CmdUtils::CreateCommand(kVyKelSetShowRedPageCmdBoss));
        commands_.push_back(command);
        return hs::InterfacePtr<IVyKelPreferences>(command.get(), IVyKelPreferences::kDefaultIID);
    }
    // The cast is unchecked and needs the interface to be supplied by CVyKelPreferences.
    static CVyKelPreferences& Impl(const hs::InterfacePtr<IVyKelPreferences>& p) { return *static_cast<CVyKelPreferences*>(p.get()); }
    // Write and Read call the same ReadWrite; the kind of stream decides the direction.
    static Bytes Write(const hs::InterfacePtr<IVyKelPreferences>& p)
    {
        const hs::InterfacePtr<hs::IPMStream> stream(hs::StreamUtil::CreateMemoryStreamWrite());
        Impl(p).ReadWrite(stream.get(), kCVyKelPreferencesImpl);
        return hs::StreamUtil::GetWrittenBytes(stream.get());
    }
    // The bytes may stop before the last field, which is how the test of shortened data uses it.
    static void Read(const hs::InterfacePtr<IVyKelPreferences>& p, const Bytes& bytes)
    {
        const hs::InterfacePtr<hs::IPMStream> stream(hs::StreamUtil::CreateMemoryStreamRead(bytes));
        Impl(p).ReadWrite(stream.get(), kCVyKelPreferencesImpl);
    }

    // Declared before commands_, so it is destroyed after them and the commands are released while
    // the host still exists.
    ModelWorkspaceHost host_;
    std::vector<hs::InterfacePtr<hs::IPMUnknown>> commands_;
};

TEST_F(CVyKelPreferencesTest, ANewObjectHasTheDefaultValues)
{
    ASSERT_TRUE(host_.IsLoaded());
    EXPECT_EQ(Fields(*Make()), kFresh);
    const hs::InterfacePtr<IVyKelPreferences> session = host_.Query<IVyKelPreferences>();
    ASSERT_TRUE(session) << "the session workspace carries the preferences";
    EXPECT_EQ(Fields(*session), kFresh);
}

TEST_F(CVyKelPreferencesTest, WriteThenReadGivesBackEveryFieldInItsPlace)
{
    const hs::InterfacePtr<IVyKelPreferences> source = Make();
    SetAll(*source);
    EXPECT_EQ(Fields(*source), kAllSet);
    const Bytes bytes = Write(source);
    // Seven flags of 2 bytes, two doubles, two colours of four doubles, one more flag and the last
    // colour: 14 + 16 + 64 + 2 + 32 = 128 bytes.
    ASSERT_EQ(bytes.size(), 7u * 2 + 2 * 8 + 2 * 32 + 2 + 32);
    double first = 0;
    // Colour 1 starts at byte 30, after 14 bytes of flags and 16 of doubles. The bytes are copied
    // out because that position need not be aligned for a double.
    std::memcpy(&first, bytes.data() + 14 + 16, 8);
    EXPECT_EQ(first, 0.1) << "colour 1 in component order after value 2 and value 1";

    const hs::InterfacePtr<IVyKelPreferences> target = Make();
    Read(target, bytes);
    EXPECT_EQ(Fields(*target), kAllSet);
}

TEST_F(CVyKelPreferencesTest, DataCutShortGivesTheMissingFieldsTheirAbsentValues)
{
    const hs::InterfacePtr<IVyKelPreferences> source = Make();
    SetAll(*source);
    const Bytes bytes = Write(source);
    // Each length ends exactly on a field boundary. Twelve fields take 14 + 16 + 64 + 2 = 96
    // bytes, which leaves out only colour 3.
    const struct {
        std::size_t fields;
        std::size_t length;
        const char* expected;
    } rows[] = {
        {1, 2, "0000100 12 1 (0,0,0,1) (1,1,1,1) 0 (0,0,0,1)"},
        {4, 8, "0111100 12 1 (0,0,0,1) (1,1,1,1) 0 (0,0,0,1)"},
        {7, 14, "0111011 12 1 (0,0,0,1) (1,1,1,1) 0 (0,0,0,1)"},
        {12, 96, "0111011 20.5 2.5 (0.1,0.2,0.3,0.4) (0.5,0.6,0.7,0.8) 1 (0,0,0,1)"},
    };
    for (const auto& row : rows) {
        const hs::InterfacePtr<IVyKelPreferences> target = Make();
        // The target starts with every field set, so a missing field must be given its absent
        // value; one merely left alone would keep the old value and fail.
        SetAll(*target);
        // The stored flag is false, so starting from true shows that the first field was read.
        target->SetHighlightTags(true);
        Read(target, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(row.length)));
        EXPECT_EQ(Fields(*target), row.expected) << "cut after field " << row.fields;
    }
}

TEST_F(CVyKelPreferencesTest, SettersStoreAndMarkOnlyWhatDiffers)
{
    const hs::InterfacePtr<IVyKelPreferences> session = host_.Query<IVyKelPreferences>();
    hs::IDataBase* db = hs::GetDataBase(session.get());
    ASSERT_NE(db, nullptr);
    // Shared by the lambdas below, which capture it by reference, so it has to outlive the table.
    double c[4];
    // The rows run in order on the same session object, so each starts from what the earlier ones
    // left. Value 1 starts at 1: a change of 1e-9 is dropped and one of 2e-8 is stored. The
    // comparisons in the readers are exact, because the question is which of two nearly equal
    // numbers is held.
    const struct {
        const char* name;
        std::function<void()> set;
        std::function<std::string()> read;
        bool marks;
        const char* after;
    } rows[] = {
        {"value 1 by 1e-9", [&] { session->SetAnnotDefaultValue1(1.000000001); },
         [&] { return std::to_string(session->GetAnnotDefaultValue1() == 1.0); }, false, "1"},
        {"value 1 by 2e-8", [&] { session->SetAnnotDefaultValue1(1.00000002); },
         [&] { return std::to_string(session->GetAnnotDefaultValue1() == 1.00000002); }, true, "1"},
        {"colour 2 with one component +0.5", [&] { session->SetAnnotDefaultColour2(1.0 + 1e-9, 1.5, 1.0 - 1e-9, 1.0); },
         [&] {
             // One component that is 0.5 away makes the setter store all four, including those
             // that moved by only 1e-9.
             session->GetAnnotDefaultColour2(c[0], c[1], c[2], c[3]);
             return std::to_string(c[0] == 1.0 + 1e-9 && c[1] == 1.5 && c[2] == 1.0 - 1e-9 && c[3] == 1.0);
         },
         true, "1"},
        {"colour 3 within 1e-8 everywhere", [&] { session->SetAnnotDefaultColour3(1e-9, 0, 0, 1 - 1e-9); },
         [&] {
             // With all four components within the tolerance nothing is stored, so exactly 0 and 1
             // remain.
             session->GetAnnotDefaultColour3(c[0], c[1], c[2], c[3]);
             return std::to_string(c[0] == 0.0 && c[3] == 1.0);
         },
         false, "1"},
        {"the same bool", [&] { session->SetHighlightTags(true); }, [&] { return std::to_string(session->GetHighlightTags()); },
         false, "1"},
        {"another bool", [&] { session->SetShowRedPage(true); }, [&] { return std::to_string(session->GetShowRedPage()); },
         true, "1"},
    };
    for (const auto& row : rows) {
        // Cleared for each row, or the mark left by an earlier change would make a setter that did
        // nothing look as if it had marked the database.
        db->SetModified(hs::kFalse);
        row.set();
        EXPECT_EQ(db->IsModified() != hs::kFalse, row.marks) << row.name;
        EXPECT_EQ(row.read(), row.after) << row.name;
    }
}

// Processes the preference command of the class after the setter has set its data.
void RunPreferenceCommand(hs::ClassID commandClass, const std::function<void(IVyKelPreferences&)>& setter)
{
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(commandClass));
    const hs::InterfacePtr<IVyKelPreferences> data(command.get(), IVyKelPreferences::kDefaultIID);
    // A failed ASSERT leaves only this function and not the calling test, which goes on and
    // compares the session's fields itself.
    ASSERT_TRUE(data);
    setter(*data);
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(command.get()), hs::kSuccess);
}

// The preferences a user set through the commands in one run of the host come back in the next
// from the profile's defaults file, which holds the model's preferences and no data of the host;
// a file that does not read whole gives nothing back.
TEST(SessionPreferencesBetweenRunsTest, WhatOneRunSetComesBackInTheNext)
{
    // Declared before the hosts, so the temporary home is there for all of them and goes last.
    const TestTemporaryHome home;
    const std::filesystem::path file = home.Path() / ".zelhost" / "defaults";
    const char* const kSet = "0000110 20.5 2.5 (0.1,0.2,0.3,0.4) (0.5,0.6,0.7,0.8) 1 (0.9,0.25,0.75,0.125)";
    {
        ModelWorkspaceHost run;
        ASSERT_TRUE(run.IsLoaded());
        RunPreferenceCommand(kVyKelSetTagHilitedCmdBoss, [](IVyKelPreferences& p) { p.SetHighlightTags(false); });
        // This command's own data still has the highlight flag at its fresh 1, yet kSet expects
        // the 0 set just before. Processing must therefore carry over only the field the command
        // is for.
        RunPreferenceCommand(kVyKelSetShowInsertionPointsCmdBoss, [](IVyKelPreferences& p) { p.SetShowInsertionPoints(true); });
        RunPreferenceCommand(kVyKelSetAnnotDefaultValuesCmdBoss, [](IVyKelPreferences& p) {
            p.SetAnnotDefaultValue1(2.5);
            p.SetAnnotDefaultValue2(20.5);
            p.SetAnnotDefaultColour1(0.1, 0.2, 0.3, 0.4);
            p.SetAnnotDefaultColour2(0.5, 0.6, 0.7, 0.8);
            p.SetAnnotDefaultColour3(0.9, 0.25, 0.75, 0.125);
        });
        ASSERT_EQ(Fields(*run.Query<IVyKelPreferences>()), kSet);
        // Has to run inside this block, while the host whose preferences are saved is still alive.
        ASSERT_TRUE(hs::SessionDefaults::Remember(file));
    }
    const hs::SessionDefaults::Chunks chunks = hs::SessionDefaults::Read(file);
    ASSERT_EQ(chunks.size(), 1u) << "the model's preferences only";
    EXPECT_EQ(chunks.begin()->first, kCVyKelPreferencesImpl);
    {
        ModelWorkspaceHost next;
        // Checked before Restore, to show that the values seen afterwards come from the file and
        // not from something left in the process.
        EXPECT_EQ(Fields(*next.Query<IVyKelPreferences>()), kFresh) << "a host without the file";
        hs::SessionDefaults::Restore(file);
        EXPECT_EQ(Fields(*next.Query<IVyKelPreferences>()), kSet);
    }

    std::ifstream in(file, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The last row keeps the first 16 bytes and overwrites the next four, which read as a
    // little-endian number give 2147483647. The explicit count of 4 fixes how many bytes are put
    // in, so the rest of the file stays in place.
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"last byte missing", whole.substr(0, whole.size() - 1)},
        {"a byte too many", whole + "x"},
        {"another format", "HSOT" + whole.substr(4)},
        {"a chunk longer than the file", whole.substr(0, 16) + std::string("\xff\xff\xff\x7f", 4) + whole.substr(20)},
    };
    for (const auto& row : damaged) {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // Restore reads them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << row.bytes;
        ModelWorkspaceHost next;
        hs::SessionDefaults::Restore(file);
        // A damaged file must change nothing at all; fields read before the damage may not be kept
        // either.
        EXPECT_EQ(Fields(*next.Query<IVyKelPreferences>()), kFresh) << row.name;
    }
}

} // namespace preferences_test
