// Editing a server preset in the host's preset editor (the stand-in's scripted answer) and sending
// it back to the simulated content server.

#include "ui/shell/VyPresetEditor.h"

#include "ui/shell/PresetServerFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace preset_test;

// The file holds no version marker, so a "version:N" found in an installed description was added
// on the client's side and did not come with these bytes.
constexpr char kServerFile[] = "Name=Prensa\nDescription=For print\n";

// EditPreset runs the whole round trip: synchronise, open the host's editor, upload, synchronise
// again. OpenPresetEditor is the middle step alone. The tests tell the steps apart by the requests
// the server received and by the host's journal.
class VyPresetEditorTest : public PresetServerTest
{
protected:
    // The host's journal of its preset editor (the list journals file reads too).
    std::vector<std::string> Edits()
    {
        std::vector<std::string> edits;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        for (const std::string& text : host_.GetJournal().Texts("preset"))
            if (text.rfind("edit ", 0) == 0)
                edits.push_back(text);
        return edits;
    }
};

TEST_F(VyPresetEditorTest, AChangedPresetIsUploadedAndTheServersNewVersionInstalled)
{
    StorePreset(21, L"Prensa", 3, kServerFile);
    // The script replaces the whole description, marker included, which is why the upload below
    // carries no "version:3".
    List()->SetEditScript(1, hs::PMString("Edited by hand"));
    VyPresetEditor editor;
    ASSERT_EQ(editor.EditPreset(21), 1) << editor.GetErrorText();

    const std::vector<SimRequest> sets = Requests(kSetPresets);
    ASSERT_EQ(sets.size(), 1u);
    // The upload names the existing id 21, so the store still holds one preset afterwards and its
    // version goes from 3 to 4.
    EXPECT_EQ(*sets[0].params, SimValue::Array({SimValue::Int(21), SimValue::String(L"Prensa"),
                                                SimValue::Base64("Name=Prensa\nDescription=Edited by hand\n")}));
    ASSERT_EQ(Store().size(), 1u);
    EXPECT_EQ(Store()[0].version, 4);
    ASSERT_EQ(List()->GetNumPresets(), 1);
    EXPECT_EQ(DescriptionAt(0), L"Edited by hand\nversion:4") << "the server's new version, with its marker";
    // Sync (listing, file), editor, upload, sync again (listing, file).
    const std::vector<SimRequest> gets = Requests(kGetPresets);
    ASSERT_EQ(gets.size(), 4u);
    // The second parameter picks the listing (true) or the file's bytes (false).
    EXPECT_EQ(*gets[0].params, SimValue::Array({SimValue::Int(21), SimValue::Bool(true)}));
    EXPECT_EQ(*gets[3].params, SimValue::Array({SimValue::Int(21), SimValue::Bool(false)}));
    EXPECT_EQ(Edits(), std::vector<std::string>{"edit \"Prensa\" mode 0 answers 1"});
}

TEST_F(VyPresetEditorTest, AnEditTheUserCancelsAnswersZeroAndSendsNothing)
{
    StorePreset(21, L"Prensa", 3, kServerFile);
    VyPresetEditor editor; // the stand-in's editor answers 0 until scripted
    EXPECT_EQ(editor.EditPreset(21), 0);
    EXPECT_TRUE(Requests(kSetPresets).empty());
    // A cancelled edit stops after the first synchronisation; a completed one makes four of these
    // requests.
    EXPECT_EQ(Requests(kGetPresets).size(), 2u);
    EXPECT_EQ(DescriptionAt(0), L"For print\nversion:3");
    // The empty text separates a cancel from a failure, as does 0 instead of -1.
    EXPECT_EQ(editor.GetErrorText(), L"");
}

TEST_F(VyPresetEditorTest, FailuresAnswerMinusOne)
{
    // The first synchronisation fails: the editor is not opened.
    server_.SetScript(kGetPresets, [](const SimRequest&) { return SimAnswer::Error(5, L"preset locked"); });
    VyPresetEditor refused;
    EXPECT_EQ(refused.EditPreset(21), -1);
    EXPECT_EQ(refused.GetErrorText(), L"Error 5: preset locked");
    EXPECT_TRUE(Edits().empty());

    // The upload fails after the edit: -1, and the server's version is installed again.
    server_.SetScript(kGetPresets, [](const SimRequest& request) {
        // The script must answer both requests of a synchronisation: the listing without bytes,
        // the second with the file. It reports version 3 each time.
        const bool listing = request.params->items[1].number != 0;
        return SimAnswer::Data({SimValue::Array({SimValue::Array({SimValue::Int(21), SimValue::String(L"Prensa"),
                                                                  SimValue::Int(3),
                                                                  SimValue::Base64(listing ? "" : kServerFile)})})});
    });
    server_.SetScript(kSetPresets, [](const SimRequest&) { return SimAnswer::Error(7, L"no rights"); });
    List()->SetEditScript(1, hs::PMString("Edited by hand"));
    VyPresetEditor rejected;
    EXPECT_EQ(rejected.EditPreset(21), -1);
    // The upload's error outlives the successful synchronisation that follows it.
    EXPECT_EQ(rejected.GetErrorText(), L"Error 7: no rights");
    EXPECT_EQ(Requests(kSetPresets).size(), 1u);
    EXPECT_EQ(DescriptionAt(0), L"For print\nversion:3") << "the edited copy had no marker: replaced";
}

TEST_F(VyPresetEditorTest, TheEditorNeedsANameAndAnInstalledPreset)
{
    VyPresetEditor unnamed;
    // The missing name is caught before the host is asked: the journal check further down finds
    // only the absent preset's entry.
    EXPECT_FALSE(unnamed.OpenPresetEditor());
    EXPECT_EQ(unnamed.GetErrorText(), L"No hay nombre en removepreset.");

    // With 1 scripted, the false result for "Absent" cannot be mistaken for a cancel.
    List()->SetEditScript(1, hs::PMString("x"));
    VyPresetEditor absent;
    absent.SetPresetName(L"Absent");
    EXPECT_FALSE(absent.OpenPresetEditor());
    EXPECT_EQ(absent.GetErrorText(), L"");
    EXPECT_EQ(Edits(), std::vector<std::string>{"edit of entry -1: no such entry"});

    AddHostPreset("Mine", "Own");
    VyPresetEditor named;
    named.SetPresetName(L"Mine");
    EXPECT_TRUE(named.OpenPresetEditor());
    EXPECT_EQ(DescriptionAt(0), L"x");
    EXPECT_TRUE(List()->IsNthPresetChanged(0));
}

} // namespace
