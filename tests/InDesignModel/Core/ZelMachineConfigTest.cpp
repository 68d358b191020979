// The machine id in "ZelMachine.cfg": made once, kept while the file lasts, and held in memory when
// the file cannot be read or written. The instance is a process singleton: every case runs in its
// own process.

#include "InDesignModel/Core/ZelMachineConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileSizeLimitChild.h"
#include "TestTemporaryHome.h"
#include "common/VyFileUtils.h"
#include "common/VyIniFile.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"

namespace {

namespace fs = std::filesystem;

// Has the form IsGuidText accepts, since the FirstUse test applies that check to an id read from
// the file as well.
constexpr const char* kStoredId = "6f9619ff-8b86-d011-b42d-00c04fc964ff";

// Accepts 36 characters in groups of 8, 4, 4, 4 and 12, in lower case only; an id with upper-case
// digits fails.
bool IsGuidText(const std::string& id)
{
  if (id.size() != 36)
    return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    // One comparison rejects both faults: a position that needs a dash and has none, and a dash
    // where a digit belongs.
    if (dash != (c == '-'))
      return false;
    if (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

// Joins the files in directory order, which is unspecified, so callers may search the text but not
// rely on the order across files. A missing folder gives an empty text instead of an exception.
std::string ReadMachineLogs(const fs::path& folder)
{
  std::string text;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    text += TestTemporaryHome::ReadFile(entry.path());
  return text;
}

/** What the profile folder holds before the first use, and what must hold after it. */
struct MachineRow {
  const char* name;
  // Gets the real temporary home even when missingHome is set, because $HOME is redirected only
  // afterwards.
  std::function<void(const fs::path& home)> prepare;
  // Whether $HOME points at a folder that does not exist (nothing can be written there).
  bool missingHome;
  std::function<void(const fs::path& file, const std::string& id)> check;
  // True asks for exactly one error line, false for none.
  bool logsError;
};

// Built anew on each call. The suite is parameterised by the index into this list, so adding a row
// here is enough to have it run.
std::vector<MachineRow> MachineRows()
{
  return {
      {"AbsentIsCreated", [](const fs::path&) {}, false,
       [](const fs::path& file, const std::string& id) {
         ASSERT_TRUE(fs::is_regular_file(file));
         // Reads the file back through the ini parser, which shows that the id reached the disk
         // and not just the memory.
         VyIniFile stored;
         stored.Load(ToWidePath(file));
         EXPECT_EQ(stored.GetRawString("MACHINE.UID", ""), id);
       },
       false},
      {"PresentKeepsItsIdAndBytes",
       [](const fs::path& home) {
         TestTemporaryHome::WriteFile(home / "ZelMachine.cfg",
                                      std::string("# kept\n[MACHINE]\nUID=") + kStoredId + "\n");
       },
       false,
       [](const fs::path& file, const std::string& id) {
         EXPECT_EQ(id, kStoredId);
         // Comparing the bytes, comment line included, shows that an id already present does not
         // cause the file to be rewritten.
         EXPECT_EQ(TestTemporaryHome::ReadFile(file), std::string("# kept\n[MACHINE]\nUID=") + kStoredId + "\n");
       },
       false},
      {"PresentWithoutTheKeyGetsItAndKeepsTheRest",
       [](const fs::path& home) {
         // The section exists but lacks the key, so the id has to be added without losing the key
         // beside it or the other section.
         TestTemporaryHome::WriteFile(home / "ZelMachine.cfg", "[OTHER]\nKey=1\n[MACHINE]\nName=pc-7\n");
       },
       false,
       [](const fs::path& file, const std::string& id) {
         VyIniFile stored;
         stored.Load(ToWidePath(file));
         EXPECT_EQ(stored.GetRawString("MACHINE.UID", ""), id);
         EXPECT_EQ(stored.GetRawString("MACHINE.Name", ""), "pc-7");
         EXPECT_EQ(stored.GetRawString("OTHER.Key", ""), "1");
       },
       false},
      {"AFolderOfThatNameIsLeftAlone",
       [](const fs::path& home) { TestTemporaryHome::WriteFile(home / "ZelMachine.cfg" / "inside.txt", "x"); },
       false,
       [](const fs::path& file, const std::string&) {
         EXPECT_TRUE(fs::is_directory(file));
         EXPECT_EQ(TestTemporaryHome::ReadFile(file / "inside.txt"), "x");
         // One entry means that the failed save left nothing of its own inside the folder.
         EXPECT_EQ(std::distance(fs::directory_iterator(file), fs::directory_iterator()), 1);
       },
       true},
      {"AHomeThatCannotBeWrittenKeepsTheIdInMemory", [](const fs::path&) {}, true,
       [](const fs::path& file, const std::string&) { EXPECT_FALSE(fs::exists(file)); }, true},
  };
}

class ZelMachineConfigTest : public ::testing::TestWithParam<std::size_t>
{
protected:
  void SetUp() override
  {
    // The log goes to a folder of its own, so it can be read even when the home is missing. It is
    // set before the singleton is first used, as that use may already log an error.
    VyLogger::GetInstance().SetFolder(logs_.Path());
    VyLogger::GetInstance().SetName("machine");
  }

  TestTemporaryHome home_;
  TestTemporaryHome logs_;
};

TEST_P(ZelMachineConfigTest, FirstUse)
{
  const MachineRow row = MachineRows()[GetParam()];
  row.prepare(home_.Path());
  // The missing folder is never created here, so both reading and writing the file fail. HOME has
  // to point to the profile before the first GetInstance below.
  const fs::path profile = row.missingHome ? home_.Path() / "missing" : home_.Path();
  ::setenv("HOME", profile.c_str(), 1);

  const std::string id = Utf16ToUtf8(ZelMachineConfig::GetInstance().GetMachineUid());
  EXPECT_TRUE(IsGuidText(id)) << id;
  EXPECT_EQ(ZelMachineConfig::GetInstance().GetFilePath(), ToWidePath(profile / "ZelMachine.cfg"));
  row.check(profile / "ZelMachine.cfg", id);
  const std::string logs = ReadMachineLogs(logs_.Path());
  EXPECT_EQ(logs.find("[ERROR]") != std::string::npos, row.logsError) << logs;
  if (row.logsError) {
    // The first and the last hit are the same place only if there is a single one. A failed save
    // must not be logged again by the later calls.
    EXPECT_EQ(logs.find("[ERROR]"), logs.rfind("[ERROR]")) << "one line: " << logs;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ZelMachineConfigTest, ::testing::Range<std::size_t>(0, MachineRows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(MachineRows()[info.param].name);
                         });

TEST(ZelMachineConfigInstance, TwoUsesInOneProcessGiveOneId)
{
  TestTemporaryHome home;
  home.UseAsHome();
  ZelMachineConfig& first = ZelMachineConfig::GetInstance();
  const std::wstring id = first.GetMachineUid();
  // With the file gone, a second use that read or created it again would give a new id or bring
  // the file back; the checks below rule out both.
  fs::remove(home.Path() / "ZelMachine.cfg");
  ZelMachineConfig& second = ZelMachineConfig::GetInstance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.GetMachineUid(), id);
  EXPECT_FALSE(fs::exists(home.Path() / "ZelMachine.cfg")) << "made once per process";
}

TEST(ZelMachineConfigInstance, AFileThatCannotBeWrittenStaysAsItWas)
{
  TestTemporaryHome home;
  home.UseAsHome();
  // Holds no id, so the first use has to make one and try to save it, which is the write that must
  // fail.
  const std::string old = "[OTHER]\nKey=1\n";
  TestTemporaryHome::WriteFile(home.Path() / "ZelMachine.cfg", old);
  // The new id cannot be saved in a child that may not write a byte to any file.
  EXPECT_EQ(RunWithoutFileSpace([] { return !ZelMachineConfig::GetInstance().GetMachineUid().empty(); }), 0);
  EXPECT_EQ(TestTemporaryHome::ReadFile(home.Path() / "ZelMachine.cfg"), old);
  // Nothing left beside it but the profile's log folder, which the child's logger makes.
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(home.Path()))
    if (entry.path().filename() != "zellogs")
      left.push_back(entry.path().filename().string());
  // Finding the old file alone shows that the failed save left no half-written or temporary file
  // behind.
  EXPECT_EQ(left, std::vector<std::string>{"ZelMachine.cfg"});
}

} // namespace
