// The host's files in the user's profile ("$HOME/.zelhost"): the interface brightness, the
// palettes and the plug-ins' preferences remembered. Whatever stands under their names, reading
// them reads a few kilobytes at most and never waits (a device, a pipe, a huge file or a folder
// reads as no setting), and writing them replaces what stands there, never writing through a link
// planted under the file's name or the name of the new file it is written to first.

#include "host/app/InterfaceBrightness.h"
#include "host/app/PaletteMemory.h"
#include "host/app/SessionDefaults.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"

#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace hs {
namespace {

namespace fs = std::filesystem;

struct Planted {
  std::string name;
  // Puts something under the file's name (in the profile folder, the home given).
  std::function<void(const fs::path& file, const fs::path& home)> plant;
};

const Planted kUnreadable[] = {
    {"LinkToAnEndlessDevice", [](const fs::path& file, const fs::path&) { fs::create_symlink("/dev/zero", file); }},
    {"Pipe", [](const fs::path& file, const fs::path&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    {"HugeFileOfOneLine",
     [](const fs::path& file, const fs::path&) {
       // A gigabyte that takes no room on the disk: one line without an end.
       TestTemporaryHome::WriteFile(file, "brightness=dark");
       ASSERT_EQ(::truncate(file.c_str(), off_t{1} << 30), 0);
     }},
    {"Folder", [](const fs::path& file, const fs::path&) { fs::create_directory(file); }},
};

class ProfileFileReadTest : public ::testing::TestWithParam<Planted> {};

TEST_P(ProfileFileReadTest, ReadsAsNoSetting) {
  const TestTemporaryHome home;
  const fs::path folder = home.Path() / ".zelhost";
  fs::create_directories(folder);
  GetParam().plant(folder / "interface", home.Path());
  GetParam().plant(folder / "palettes", home.Path());
  GetParam().plant(folder / "defaults", home.Path());
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const long peakBefore = usage.ru_maxrss;
  EXPECT_EQ(InterfaceBrightnessSetting::Read(folder / "interface"), std::nullopt);
  EXPECT_TRUE(PaletteMemory::Read(folder / "palettes").empty());
  EXPECT_TRUE(SessionDefaults::Read(folder / "defaults").empty());
  ::getrusage(RUSAGE_SELF, &usage);
  EXPECT_LT(usage.ru_maxrss - peakBefore, 16 * 1024) << "KiB more at the peak: more than the files' bounds were read";
}

INSTANTIATE_TEST_SUITE_P(Planted, ProfileFileReadTest, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return info.param.name; });

TEST(ProfileFileReadTest, AFileOfOursReadsAsEver) {
  const TestTemporaryHome home;
  TestTemporaryHome::WriteFile(home.Path() / "interface", "other=1\nbrightness=medium-dark\n");
  EXPECT_EQ(InterfaceBrightnessSetting::Read(home.Path() / "interface"), InterfaceBrightness::kMediumDark);
  TestTemporaryHome::WriteFile(home.Path() / "palettes", "Content\t10\t20\t300\t400\nbad line\n");
  const std::vector<PaletteMemory::Entry> entries = PaletteMemory::Read(home.Path() / "palettes");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "Content");
  EXPECT_EQ(std::make_tuple(entries[0].x, entries[0].y, entries[0].width, entries[0].height),
            std::make_tuple(10, 20, 300, 400));
}

// A link planted under the file's name or under its new file's name ("interface.new",
// "palettes.new", "defaults.new") pointing at another file of the user's: that file stays as it
// was, and the profile file is a file of its own holding what was written.
class ProfileFileWriteTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ProfileFileWriteTest, ReplacesALinkPlantedUnderEitherName) {
  TestHost host;
  const TestTemporaryHome home;
  home.UseAsHome();
  const fs::path folder = home.Path() / ".zelhost";
  fs::create_directories(folder);
  const fs::path victim = home.Path() / "victim";
  for (const char* name : {"interface", "palettes", "defaults"}) {
    SCOPED_TRACE(name);
    TestTemporaryHome::WriteFile(victim, "precious\n");
    fs::create_symlink(victim, folder / (std::string(name) + GetParam()));
  }
  ASSERT_TRUE(InterfaceBrightnessSetting::Write(InterfaceBrightnessSetting::File(), InterfaceBrightness::kDark));
  ASSERT_TRUE(PaletteMemory::Remember(host->GetUI().GetPalettes(), host->GetUI().GetNativeWindows()));
  ASSERT_TRUE(SessionDefaults::Remember(SessionDefaults::File()));
  EXPECT_EQ(TestTemporaryHome::ReadFile(victim), "precious\n");
  for (const char* name : {"interface", "palettes", "defaults"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / (std::string(name) + ".new"))));
  }
  EXPECT_EQ(TestTemporaryHome::ReadFile(folder / "interface"), "brightness=dark\n");
  EXPECT_EQ(TestTemporaryHome::ReadFile(folder / "palettes"), "") << "no palette is open";
  EXPECT_EQ(TestTemporaryHome::ReadFile(folder / "defaults"), std::string("HSSD\x01\0\0\0\0\0\0\0", 12))
      << "no plug-in is loaded";
}

INSTANTIATE_TEST_SUITE_P(Names, ProfileFileWriteTest, ::testing::Values("", ".new"),
                         [](const auto& info) { return std::string(*info.param ? "NewFileName" : "FileName"); });

}  // namespace
}  // namespace hs
