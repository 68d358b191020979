// PDF export presets: adding from a preset file, reading the description back, deleting, undo,
// the preset file's own form (round trip, CR LF, no description) and the scripted editor.

#include "../layout/LayoutTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/export/IPDFExportPrefs.h"
#include "host/export/IPDFPresetCmdData.h"
#include "host/export/IPDFPresetList.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace presetstest {
namespace {

using namespace hs;

// Binary mode keeps CR LF and LF apart, so comparisons see the exact bytes on disk. A file that
// can't be opened gives an empty string rather than an error, so check that a write succeeded
// before comparing what this returns.
std::string Slurp(const IDFile& file) {
  std::ifstream in(file.GetPath(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed and
// the file closed before a caller reads it. Truncation lets a test reuse one file name for
// different contents.
void Spit(const IDFile& file, const std::string& bytes) {
  std::ofstream(file.GetPath(), std::ios::binary | std::ios::trunc) << bytes;
}

constexpr const char* kPresetText =
    "Name=Inside The File\n"
    "Description=For print\\nversion:3\n"
    "Compatibility=1.4\n"
    "\n"
    "Marks=crop;bleed\n";

// Keeps only a reference to the workspace and queries the list anew in each helper, so checks made
// after undo or redo don't rest on an interface pointer obtained earlier.
class Presets : public ::testing::Test {
protected:
  Presets() {
    InterfacePtr<IPMUnknown> workspace(GetExecutionContextSession()->QueryWorkspace());
    workspace_ = GetUIDRef(workspace);
  }

  InterfacePtr<IPDFPresetList> List() { return InterfacePtr<IPDFPresetList>(workspace_, IID_IPDFPRESETLIST); }
  PMString NameAt(int32 index) {
    PMString name;
    List()->GetNthPresetName(index, name);
    return name;
  }
  PMString DescriptionOf(int32 index) {
    PMString description;
    InterfacePtr<IPDFExportPrefs>(List()->GetNthPresetRef(index), IID_IPDFEXPORTPREFS)->GetDescription(description, 1);
    return description;
  }

  // As the plug-ins add a preset: the command's settings read from the file, then named.
  ErrorCode Add(const std::string& name, const IDFile& file, int32 index = -2) {
    InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddPDFPresetCmdBoss));
    InterfacePtr<IPDFPresetCmdData> data(add, IID_IPDFPRESETCMDDATA);
    data->SetWorkspace(workspace_);
    data->SetTarget(workspace_);
    data->SetName(PMString(name));
    // The default of -2 appends: two adds in a row land at 0 and 1. An index from 0 up inserts
    // before that entry.
    data->SetIndex(index);
    InterfacePtr<IPDFExportPrefs> prefs(add, IID_IPDFEXPORTPREFS);
    // A failed read returns before the command is processed, so the list is left alone.
    if (prefs->ReadFromFile(file) != 0) return kFailure;
    // Must follow the read, which sets the name from the file's Name line; the other way round the
    // preset would be listed as "Inside The File".
    prefs->SetName(PMString(name));
    const ErrorCode result = CmdUtils::ProcessCommand(add);
    // The result is saved first, then the global error is cleared, so that a refusal a test
    // expects doesn't carry over into the next command.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
  }

  ErrorCode Delete(int32 index) {
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeletePDFPresetCmdBoss));
    InterfacePtr<IPDFPresetCmdData> data(remove, IID_IPDFPRESETCMDDATA);
    data->SetIndex(index);
    data->SetTarget(workspace_);
    const ErrorCode result = CmdUtils::ProcessCommand(remove);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
  }

  IDFile PresetFile(const std::string& name, const std::string& bytes) {
    const IDFile file = fixture_.File(name);
    Spit(file, bytes);
    return file;
  }

  layouttest::LayoutFixture fixture_;
  UIDRef workspace_;
};

TEST_F(Presets, AddReadDeleteAndUndoRestoreTheListExactly) {
  const IDFile file = PresetFile("p.joboptions", kPresetText);
  ASSERT_EQ(List()->GetNumPresets(), 0);
  ASSERT_EQ(Add("High Quality", file), kSuccess);
  ASSERT_EQ(Add("Press", file), kSuccess);
  // [High Quality, Press] becomes [Screen, High Quality, Press], so the earlier entries each move
  // up by one.
  ASSERT_EQ(Add("Screen", file, 0), kSuccess) << "inserted before entry 0";
  ASSERT_EQ(List()->GetNumPresets(), 3);
  EXPECT_EQ(NameAt(0), PMString("Screen"));
  EXPECT_EQ(NameAt(1), PMString("High Quality")) << "the settings' name is listed, not the file's";
  EXPECT_EQ(NameAt(2), PMString("Press"));
  EXPECT_EQ(List()->FindPreset(PMString("Press")), 2);
  EXPECT_EQ(List()->FindPreset(PMString("press")), -1) << "exact comparison";
  EXPECT_EQ(List()->FindPreset(PMString("Inside The File")), -1);
  EXPECT_EQ(DescriptionOf(1), PMString("For print\nversion:3"));
  EXPECT_TRUE(List()->IsNthPresetUserPreset(1));
  EXPECT_FALSE(List()->IsNthPresetChanged(1));

  IDataBase* db = workspace_.GetDataBase();
  // Taken after the three adds and just before the delete, so it is the state that one undo has to
  // bring back.
  const std::string before = layouttest::ObjectsOf(*db);
  ASSERT_EQ(Delete(1), kSuccess);
  EXPECT_EQ(List()->GetNumPresets(), 2);
  EXPECT_EQ(List()->FindPreset(PMString("High Quality")), -1);
  EXPECT_EQ(NameAt(1), PMString("Press"));

  ASSERT_TRUE(fixture_.Undo(db));
  EXPECT_EQ(layouttest::ObjectsOf(*db), before);
  EXPECT_EQ(NameAt(1), PMString("High Quality"));
  EXPECT_EQ(DescriptionOf(1), PMString("For print\nversion:3"));
  ASSERT_TRUE(fixture_.Redo(db));
  EXPECT_EQ(List()->GetNumPresets(), 2);
  // The first undo takes back the redone delete, giving three entries again; the second takes back
  // the latest add, leaving [High Quality, Press].
  ASSERT_TRUE(fixture_.Undo(db));
  ASSERT_TRUE(fixture_.Undo(db));
  EXPECT_EQ(List()->GetNumPresets(), 2) << "the add of \"Screen\" is undone";
  EXPECT_EQ(List()->FindPreset(PMString("Screen")), -1);
}

TEST_F(Presets, RefusedCommandsChangeNothing) {
  const IDFile file = PresetFile("p.joboptions", kPresetText);
  ASSERT_EQ(Add("High Quality", file), kSuccess);
  EXPECT_NE(Add("High Quality", file), kSuccess) << "the name is taken";
  EXPECT_NE(Add("Other", file, 5), kSuccess) << "no entry 5";
  // With a single entry, 1 is the first index past the end.
  EXPECT_NE(Delete(1), kSuccess);
  EXPECT_NE(Delete(-1), kSuccess);
  EXPECT_EQ(List()->GetNumPresets(), 1);
  EXPECT_EQ(List()->GetNthPresetRef(1), UIDRef());
  // A marker value: a failed lookup must leave the caller's string as it was, not empty it.
  PMString untouched("x");
  EXPECT_FALSE(List()->GetNthPresetName(3, untouched));
  EXPECT_EQ(untouched, PMString("x"));
}

TEST_F(Presets, AFileWrittenAndReadBackIsByteIdentical) {
  const IDFile first = PresetFile("a.joboptions", kPresetText);
  ASSERT_EQ(Add("Round", first), kSuccess);
  InterfacePtr<IPDFExportPrefs> prefs(List()->GetNthPresetRef(0), IID_IPDFEXPORTPREFS);
  // Holds both a real line break and a backslash followed by the letter n. Writing turns the first
  // into \n and the second into \\n, so reading can tell them apart.
  prefs->SetDescription(PMString("Two\nlines with a \\ backslash and \\n as text\nversion:12"), 1);
  const IDFile written = fixture_.File("b.joboptions");
  ASSERT_EQ(prefs->WriteToFile(written), 0);
  EXPECT_EQ(Slurp(written),
            "Name=Round\nDescription=Two\\nlines with a \\\\ backslash and \\\\n as text\\nversion:12\n"
            "Compatibility=1.4\n\nMarks=crop;bleed\n");

  // Needs a name other than "Round", since the list refuses one that is taken.
  ASSERT_EQ(Add("Again", written), kSuccess);
  InterfacePtr<IPDFExportPrefs> again(List()->GetNthPresetRef(1), IID_IPDFEXPORTPREFS);
  PMString description;
  again->GetDescription(description, 1);
  EXPECT_EQ(description, PMString("Two\nlines with a \\ backslash and \\n as text\nversion:12"));
  // The name is part of the written bytes, so it has to match the first file's again before the
  // two are compared.
  again->SetName(PMString("Round"));
  const IDFile rewritten = fixture_.File("c.joboptions");
  ASSERT_EQ(again->WriteToFile(rewritten), 0);
  EXPECT_EQ(Slurp(rewritten), Slurp(written));
}

TEST_F(Presets, CrLfLineEndsReadTheSameSettings) {
  std::string crlf;
  for (char c : std::string(kPresetText)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_EQ(Add("LF", PresetFile("lf.joboptions", kPresetText)), kSuccess);
  ASSERT_EQ(Add("CRLF", PresetFile("crlf.joboptions", crlf)), kSuccess);
  InterfacePtr<IPDFExportPrefs> lf(List()->GetNthPresetRef(0), IID_IPDFEXPORTPREFS);
  InterfacePtr<IPDFExportPrefs> fromCrlf(List()->GetNthPresetRef(1), IID_IPDFEXPORTPREFS);
  EXPECT_EQ(DescriptionOf(1), DescriptionOf(0));
  EXPECT_EQ(fromCrlf->GetOtherLines(), lf->GetOtherLines());
  // The Name and Description lines are not among the other lines, while the blank one is kept as
  // an empty string. A carriage return left over from the CR LF file would make the comparison
  // above fail.
  EXPECT_EQ(lf->GetOtherLines(), (std::vector<std::string>{"Compatibility=1.4", "", "Marks=crop;bleed"}));
}

TEST_F(Presets, AFileThatIsNoPresetFileFailsAndLeavesTheSettings) {
  InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddPDFPresetCmdBoss));
  InterfacePtr<IPDFExportPrefs> prefs(add, IID_IPDFEXPORTPREFS);
  // Loads known settings as the baseline for the checks at the end. The command serves only as a
  // holder of settings and is not processed.
  ASSERT_EQ(prefs->ReadFromFile(PresetFile("good.joboptions", kPresetText)), 0);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Two cases carry "Name=X" ahead of the failure, so a reader that applied lines as it went would
  // be caught by the final name check.
  for (const Case& c : {Case{"no Description line", "Name=X\nCompatibility=1.4\n"}, Case{"empty file", ""},
                        Case{"key in the wrong case", "Name=X\ndescription=lower\n"}}) {
    EXPECT_NE(prefs->ReadFromFile(PresetFile("bad.joboptions", c.bytes)), 0) << c.what;
  }
  EXPECT_NE(prefs->ReadFromFile(fixture_.File("missing.joboptions")), 0);
  EXPECT_NE(prefs->WriteToFile(fixture_.File("no-folder/x.joboptions")), 0);
  PMString description;
  prefs->GetDescription(description, 1);
  EXPECT_EQ(description, PMString("For print\nversion:3"));
  EXPECT_EQ(prefs->GetName(), PMString("Inside The File"));
}

TEST_F(Presets, TheEditorAnswersItsScriptAndJournalsIt) {
  ASSERT_EQ(Add("High Quality", PresetFile("p.joboptions", kPresetText)), kSuccess);
  // Drops whatever the add may have recorded, because the journal is compared as a whole below.
  fixture_.ClearJournal();
  EXPECT_EQ(List()->EditPreset(0, 0), 0) << "no change unless scripted";
  EXPECT_EQ(DescriptionOf(0), PMString("For print\nversion:3"));

  // Sets both the editor's answer, 1, and the description it leaves in the preset.
  List()->SetEditScript(1, PMString("Edited\nversion:3"));
  EXPECT_EQ(List()->EditPreset(0, 0), 1);
  EXPECT_EQ(DescriptionOf(0), PMString("Edited\nversion:3"));
  EXPECT_TRUE(List()->IsNthPresetChanged(0));
  // The answer is 0 here as well as for an unchanged preset; only the journal text tells the two
  // apart.
  EXPECT_EQ(List()->EditPreset(4, 0), 0) << "no entry 4";
  EXPECT_EQ(fixture_.Texts("preset"),
            (std::vector<std::string>{"edit \"High Quality\" mode 0 answers 0", "edit \"High Quality\" mode 0 answers 1",
                                      "edit of entry 4: no such entry"}));
}

}  // namespace
}  // namespace presetstest
