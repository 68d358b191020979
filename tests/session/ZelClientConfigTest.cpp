/*
 * Runs the client configuration against real files in a temporary home and compares both the
 * values the getters return and the text and mode of the file written back. Each case prepares
 * ZelClient.cfg, the legacy preferences file, both or neither, and then calls GetInstance, which
 * loads the file, fills in missing keys and saves. The order matters, because the singleton does
 * not look at the file again afterwards. The later cases cover the setters, a write that fails and
 * a start that has nothing to write.
 */
#include "session/ZelClientConfig.h"

#include "FileSizeLimitChild.h"
#include "TestTemporaryHome.h"

#include <sys/stat.h>

#include <gtest/gtest.h>


namespace fs = std::filesystem;

// The configuration is a process singleton: every test case writes its files into a fresh $HOME
// before the first GetInstance (each test case runs in its own process under CTest).
namespace
{
// The complete file of a first start, compared byte for byte, so section order, key order and the
// blank line after each section all count. The no-rewrite test also uses it as a file with nothing
// missing. A new default key has to be added here at the place where it is written, or both tests
// fail.
const char* const kGoldenFirstStart =
    "[HOST]\n"
    "Host=localhost\n"
    "Port=10350\n"
    "LocalPort1=10357\n"
    "LocalPort2=10358\n"
    "EditorPort=10361\n"
    "Scheme=https\n"
    "CAFile=\n"
    "SSLVerify=true\n"
    "ConnectTimeout=10\n"
    "IOTimeout=120\n"
    "MaxResponseBytes=67108864\n"
    "MaxResponseItems=100000\n"
    "MaxAttachmentBytes=2147483648\n"
    "MaxAttachments=1000\n"
    "MaxAttachmentTotalBytes=4294967296\n"
    "CallTimeout=600\n"
    "MaxRequestBytes=8388608\n"
    "MaxConnections=32\n"
    "RequestDeadline=30\n"
    "FirstByteDeadline=10\n"
    "\n"
    "[DOWNLOAD]\n"
    "localpath=\n"
    "path=\n"
    "\n"
    "[ZelENGINE]\n"
    "EngineMode=false\n"
    "Host=localhost\n"
    "Port=10362\n"
    "Username=kavrik5\n"
    "Password=kavrik5\n"
    "MaxRequestBytes=67108864\n"
    "MaxConnections=64\n"
    "RequestDeadline=120\n"
    "FirstByteDeadline=10\n"
    "AllowedPeers=\n"
    "\n"
    "[CRASHREPORT]\n"
    "url=\n"
    "\n"
    "[SETTINGS]\n"
    "ShowButton=true\n"
    "MaxLogFiles=20\n"
    "MaxPicturePixels=50000000\n"
    "PreviewSeconds=10\n"
    "PreviewMemoryBytes=536870912\n"
    "\n"
    "[Autologin]\n"
    "Username=\n"
    "Password=\n"
    "\n"
    "[DefaultFonts]\n"
    "RegularFilename=MYRIADPRO-REGULAR.otf\n"
    "BoldItalicFilename=MYRIADPRO-BOLDIT.otf\n"
    "ItalicFilename=MyriadPro-Light.otf\n"
    "BoldFilename=MYRIADPRO-BOLD.otf\n"
    "\n"
    "[DarkColourSheme]\n"
    "WindowBackground=0xff323232\n"
    "WidgetBackground=0xff2a2a2a\n"
    "MenuBackground=0xff2a2a2a\n"
    "Outline=0xff525252\n"
    "DefaultText=0xffffffff\n"
    "DefaultFill=0xff555555\n"
    "HighlightedText=0xffffffff\n"
    "HighlightedFill=0xff0059d1\n"
    "MenuText=0xffffffff\n"
    "TitleBarText=0xffa2a3a3\n"
    "TitleBarBackground=0xff323332\n"
    "\n"
    "[LightColourSheme]\n"
    "WindowBackground=0xfff0f0f0\n"
    "WidgetBackground=0xffffffff\n"
    "MenuBackground=0xffffffff\n"
    "Outline=0xffbdbdbd\n"
    "DefaultText=0xff000000\n"
    "DefaultFill=0xffbebebe\n"
    "HighlightedText=0xff000000\n"
    "HighlightedFill=0xffb2d7ff\n"
    "MenuText=0xff000000\n"
    "TitleBarText=0xffa2a3a3\n"
    "TitleBarBackground=0xff323332\n"
    "\n";

// Gives each test an empty home and the paths of the current and the legacy file in it. SetUp only
// redirects the home. It does not touch the configuration, so a test can still write its files
// before the first GetInstance.
class ZelClientConfigTest : public ::testing::Test
{
protected:
    void SetUp() override { home_.UseAsHome(); }

    fs::path ConfigPath() const { return home_.Path() / "ZelClient.cfg"; }
    fs::path LegacyPath() const { return home_.Path() / "Velvane_Client Preferences"; }
    std::string ConfigText() const { return TestTemporaryHome::ReadFile(ConfigPath()); }

    // Keeps all permission bits, including set-id and sticky, so a comparison with kOwnerOnly is
    // exact: one extra bit for group or others fails it.
    static fs::perms Permissions(const fs::path& path)
    {
        return fs::status(path).permissions() & fs::perms::mask;
    }

    TestTemporaryHome home_;
};

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
} // namespace

TEST_F(ZelClientConfigTest, FirstStartWritesEveryKeyWithItsDefault)
{
    // This call creates the file, so it has to come before ConfigText reads it.
    const ZelClientConfig& config = ZelClientConfig::GetInstance();
    EXPECT_EQ(ConfigText(), kGoldenFirstStart);
    EXPECT_EQ(Permissions(ConfigPath()), kOwnerOnly);

    EXPECT_EQ(config.GetHost(), L"localhost");
    EXPECT_EQ(config.GetPort(), 10350);
    EXPECT_EQ(config.GetScheme(), L"https");
    EXPECT_TRUE(config.GetSSLVerify());
    EXPECT_EQ(config.GetCAFile(), L"");
    EXPECT_EQ(config.GetMaxResponseBytes(), 64 * 1024 * 1024);
    EXPECT_EQ(config.GetMaxAttachmentBytes(), 2LL * 1024 * 1024 * 1024);
    EXPECT_EQ(config.GetMaxAttachments(), 1000);
    EXPECT_EQ(config.GetMaxAttachmentTotalBytes(), 4LL * 1024 * 1024 * 1024);
    EXPECT_EQ(config.GetCallTimeout(), 600);
    EXPECT_EQ(config.GetEnginePassword(), L"kavrik5");
    // No MSGCHOICE section exists for 42, and 2 is the answer for a missing choice.
    EXPECT_EQ(config.GetMessageChoice(L"42"), 2);
    // The second argument is the fallback for a missing or unreadable colour. The result differs
    // from 0, so it came from the written default.
    EXPECT_EQ(config.GetDarkColour(L"HighlightedFill", L"0"), 0xff0059d1u);
    EXPECT_FALSE(config.GetDeveloperTest());
    EXPECT_FALSE(fs::exists(LegacyPath()));
}

TEST_F(ZelClientConfigTest, AnExistingWideModeFileIsNarrowed)
{
    // The file starts readable for group and others (0644) and must end as 0600, while its own
    // Port is kept.
    TestTemporaryHome::WriteFile(ConfigPath(), "[HOST]\nPort=8000\n");
    fs::permissions(ConfigPath(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                      | fs::perms::others_read);
    EXPECT_EQ(ZelClientConfig::GetInstance().GetPort(), 8000);
    EXPECT_EQ(Permissions(ConfigPath()), kOwnerOnly);
}

TEST_F(ZelClientConfigTest, OnlyTheLegacyFileIsMigratedAndDeleted)
{
    // UpdatePort is not among the first-start keys, yet it must survive. The [ENGINE] section must
    // not, and "yes" must come back as "true".
    TestTemporaryHome::WriteFile(LegacyPath(), "[HOST]\nHost=myserver\nPort=8000\nUpdatePort=9000\n"
                                               "[ENGINE]\nModoEngine=true\n"
                                               "[PDF]\nLastPath=/pdf/out\nMergePdfs=yes\n");
    const ZelClientConfig& config = ZelClientConfig::GetInstance();

    EXPECT_FALSE(fs::exists(LegacyPath()));
    EXPECT_EQ(config.GetHost(), L"myserver");
    EXPECT_EQ(config.GetPort(), 8000);
    // ModoEngine=true in the old section does not carry over into the engine mode.
    EXPECT_FALSE(config.GetEngineMode());
    const std::string text = ConfigText();
    // The opening bracket is part of the search, so the regular [ZelENGINE] section does not
    // match.
    EXPECT_EQ(text.find("[ENGINE]"), std::string::npos);
    // The migrated keys are merged into the default order instead of being appended: UpdatePort
    // lands between LocalPort2 and EditorPort, and the missing local ports are filled in.
    EXPECT_NE(text.find("[HOST]\nHost=myserver\nPort=8000\nLocalPort1=10357\nLocalPort2=10358\n"
                        "UpdatePort=9000\nEditorPort=10361\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[PDF]\nLastPath=/pdf/out\nMergePdfs=true\n"), std::string::npos) << text;
    EXPECT_EQ(Permissions(ConfigPath()), kOwnerOnly);
}

TEST_F(ZelClientConfigTest, WithBothFilesTheLegacyFileIsLeftAlone)
{
    // The legacy file is neither read for values nor deleted once ZelClient.cfg exists: the host
    // comes from the new file and the old text stays identical.
    const std::string legacy = "[HOST]\nHost=oldserver\n";
    TestTemporaryHome::WriteFile(LegacyPath(), legacy);
    TestTemporaryHome::WriteFile(ConfigPath(), "[HOST]\nHost=newserver\n");
    EXPECT_EQ(ZelClientConfig::GetInstance().GetHost(), L"newserver");
    EXPECT_EQ(TestTemporaryHome::ReadFile(LegacyPath()), legacy);
}

TEST_F(ZelClientConfigTest, HandAddedKeysSurviveAndEngineKeysVanish)
{
    TestTemporaryHome::WriteFile(ConfigPath(), "[HOST]\nCustom=kept\nPort=9\n\n[ENGINE]\nModoEngine=true\n\n"
                                               "[Mine]\nnote=hello\n");
    ZelClientConfig::GetInstance();
    const std::string text = ConfigText();
    // With position 0, rfind can match only at the start of the text, so this is a "starts with"
    // check. Existing keys keep their places, unknown ones included, and the missing defaults
    // follow, Host first.
    EXPECT_EQ(text.rfind("[HOST]\nCustom=kept\nPort=9\nHost=localhost\n", 0), 0u) << text;
    EXPECT_NE(text.find("[Mine]\nnote=hello\n\n"), std::string::npos) << text;
    // Without an opening bracket the search also covers [ZelENGINE], so the old key must not have
    // moved there either.
    EXPECT_EQ(text.find("ENGINE]\nModoEngine"), std::string::npos) << text;
}

TEST_F(ZelClientConfigTest, ValuesReadByTheirTypeRules)
{
    // One file holds bad or unusual values for each kind of setting. Numbers that are zero,
    // negative or not numeric, and an unknown scheme, must fall back to the default; the choices
    // and colours below have number rules of their own.
    TestTemporaryHome::WriteFile(ConfigPath(),
                                 "[HOST]\nScheme=ftp\nConnectTimeout=0\nIOTimeout=-5\nMaxResponseBytes=abc\n"
                                 "SSLVerify=maybe\nMaxResponseItems=-3\nFirstByteDeadline=0\n"
                                 "[SETTINGS]\nShowButton=on\nMaxLogFiles=0\nMaxPicturePixels=many\n"
                                 "PreviewSeconds=0\nPreviewMemoryBytes=-1\n"
                                 "[MSGCHOICE_26]\nreasign=26\n[MSGCHOICE_hex]\nreasign=0x1a\n"
                                 "[MSGCHOICE_oct]\nreasign=032\n[MSGCHOICE_abc]\nreasign=abc\n"
                                 "[MSGCHOICE_big]\nreasign=99999999999\n"
                                 "[DarkColourSheme]\nWindowBackground=0x00ffffff\n"
                                 "c26=26\nc1a=0x1a\nc032=032\nabc=abc\nbig=0x1ffffffff\nneg=-1\nspaced=  0x10\n"
                                 "[DEBUG]\nDeveloperTest=Yes\n");
    const ZelClientConfig& config = ZelClientConfig::GetInstance();

    EXPECT_EQ(config.GetScheme(), L"https");
    EXPECT_EQ(config.GetConnectTimeout(), 10);
    EXPECT_EQ(config.GetIOTimeout(), 120);
    EXPECT_EQ(config.GetMaxResponseBytes(), 64 * 1024 * 1024);
    // The attachment limits and the call timeout are absent from the file, so these four show the
    // defaults of missing keys next to those of rejected values.
    EXPECT_EQ(config.GetMaxAttachmentBytes(), 2LL * 1024 * 1024 * 1024);
    EXPECT_EQ(config.GetMaxAttachments(), 1000);
    EXPECT_EQ(config.GetMaxAttachmentTotalBytes(), 4LL * 1024 * 1024 * 1024);
    EXPECT_EQ(config.GetCallTimeout(), 600);
    // The two switches treat an unknown word differently: "maybe" leaves SSLVerify at true, while
    // "on" makes ShowButton false although its default is true.
    EXPECT_TRUE(config.GetSSLVerify());
    EXPECT_FALSE(config.GetShowButton());
    EXPECT_EQ(config.GetMaxLogFiles(), 20);
    EXPECT_EQ(config.GetMaxResponseItems(), 100000);
    EXPECT_EQ(config.GetFirstByteDeadline(), 10);
    EXPECT_EQ(config.GetMaxPicturePixels(), 50'000'000);
    EXPECT_EQ(config.GetPreviewSeconds(), 10);
    EXPECT_EQ(config.GetPreviewMemoryBytes(), 512LL << 20);
    EXPECT_TRUE(config.GetDeveloperTest());

    // Choices are read as decimal. "0x1a" stops at the x and gives 0, and "032" gives 32. Text
    // without digits, a value too big for an int and a missing section all give 2.
    const struct
    {
        const wchar_t* id;
        int expected;
    } choices[] = {{L"26", 26}, {L"hex", 0}, {L"oct", 32}, {L"abc", 2}, {L"big", 2}, {L"none", 2}};
    for (const auto& row : choices)
        EXPECT_EQ(config.GetMessageChoice(row.id), row.expected);

    // Colours follow the prefix: 26, 0x1a and 032 (octal, 3*8+2) are all 26. Leading spaces are
    // accepted. No number, more than 32 bits, a minus sign or a missing key give the caller's
    // fallback, here 0x7.
    const struct
    {
        const wchar_t* id;
        std::uint32_t expected;
    } colours[] = {
        {L"c26", 26}, {L"c1a", 26}, {L"c032", 26}, {L"abc", 0x7}, {L"big", 0x7}, {L"neg", 0x7},
        {L"spaced", 0x10}, {L"missing", 0x7}, {L"WindowBackground", 0x00ffffff},
    };
    for (const auto& row : colours)
        EXPECT_EQ(config.GetDarkColour(row.id, L"0x7"), row.expected);
    // When the fallback cannot be read either, the result is 0.
    EXPECT_EQ(config.GetDarkColour(L"abc", L"not a number"), 0u);

    const std::string text = ConfigText();
    EXPECT_NE(text.find("WindowBackground=0x00ffffff\n"), std::string::npos) << text;
    // Rejected values are replaced in the file too, each at its own place, and keys that were
    // missing follow after the last existing one.
    EXPECT_NE(text.find("[HOST]\nScheme=https\nConnectTimeout=10\nIOTimeout=120\n"
                        "MaxResponseBytes=67108864\nSSLVerify=true\nMaxResponseItems=100000\nFirstByteDeadline=10\n"
                        "Host=localhost\n"),
              std::string::npos)
        << text;
}

TEST_F(ZelClientConfigTest, SettersWriteAtOnceAndOutsideEditsAreNotSeen)
{
    ZelClientConfig& config = ZelClientConfig::GetInstance();
    // Overwrites the file behind the running instance. The getter still answers from memory, and
    // the next setter saves the whole state, so Port=10350 returns and the outside Port=1 is lost.
    TestTemporaryHome::WriteFile(ConfigPath(), "[HOST]\nPort=1\n");
    EXPECT_EQ(config.GetPort(), 10350);

    config.SetLastDirForEditFile(L"/home/ana/Bilder");
    std::string text = ConfigText();
    EXPECT_NE(text.find("[ImportMainComp]\nLastDirForEditFile=/home/ana/Bilder\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Port=10350\n"), std::string::npos) << text;
    EXPECT_EQ(config.GetLastDirForEditFile(), L"/home/ana/Bilder");

    config.SetDefaultApp(L"pdf", L"/usr/bin/vis\u00f6r");
    text = ConfigText();
    EXPECT_NE(text.find("[pdf]\nDefaultApp=/usr/bin/vis\xc3\xb6r\n"), std::string::npos) << text;
    EXPECT_EQ(config.GetDefaultApp(L"pdf"), L"/usr/bin/vis\u00f6r");
    EXPECT_EQ(config.GetDefaultApp(L"tif"), L"");
    EXPECT_EQ(Permissions(ConfigPath()), kOwnerOnly);
}

TEST_F(ZelClientConfigTest, ConnectionSafetySettingsAreTakenAsWritten)
{
    // Valid values are kept but normalised: AUTO is returned and saved in lower case, and No is
    // saved as false.
    TestTemporaryHome::WriteFile(ConfigPath(), "[HOST]\nScheme=AUTO\nSSLVerify=No\nCAFile=/etc/zel/ca.pem\n"
                                               "ConnectTimeout=3\nIOTimeout=30\nMaxResponseBytes=1024\n");
    const ZelClientConfig& config = ZelClientConfig::GetInstance();
    EXPECT_EQ(config.GetScheme(), L"auto");
    EXPECT_FALSE(config.GetSSLVerify());
    EXPECT_EQ(config.GetCAFile(), L"/etc/zel/ca.pem");
    EXPECT_EQ(config.GetConnectTimeout(), 3);
    EXPECT_EQ(config.GetIOTimeout(), 30);
    EXPECT_EQ(config.GetMaxResponseBytes(), 1024);
    EXPECT_EQ(ConfigText().rfind("[HOST]\nScheme=auto\nSSLVerify=false\nCAFile=/etc/zel/ca.pem\n", 0), 0u);
}

TEST_F(ZelClientConfigTest, AStartThatCannotWriteLeavesTheFileAsItWas)
{
    // Most keys are missing, so a start has something to write back and is sure to run into the
    // failure.
    const std::string old = "[HOST]\nHost=server.example\n\n[ZelENGINE]\nPassword=s3cret\n";
    TestTemporaryHome::WriteFile(ConfigPath(), old);
    fs::permissions(ConfigPath(), kOwnerOnly);
    // The write-back of the missing keys fails in a child that may not write a byte to any file.
    EXPECT_EQ(RunWithoutFileSpace([] {
                  ZelClientConfig::GetInstance();
                  return true;
              }),
              2)
        << "the failed write is reported";
    // Only the child called GetInstance, so a changed text or mode here could come only from its
    // failed write.
    EXPECT_EQ(ConfigText(), old);
    EXPECT_EQ(Permissions(ConfigPath()), kOwnerOnly);
    std::vector<fs::path> entries(fs::directory_iterator(home_.Path()), fs::directory_iterator());
    EXPECT_EQ(entries.size(), 1u) << "no temporary file is left";
}

TEST_F(ZelClientConfigTest, AStartWithNothingToAddDoesNotRewriteTheFile)
{
    // All keys are present and the mode is already 0600, so neither a missing key nor wide
    // permissions give a reason to write.
    TestTemporaryHome::WriteFile(ConfigPath(), kGoldenFirstStart);
    fs::permissions(ConfigPath(), kOwnerOnly);
    struct stat before {};
    ASSERT_EQ(::stat(ConfigPath().c_str(), &before), 0);
    ZelClientConfig::GetInstance();
    struct stat after {};
    ASSERT_EQ(::stat(ConfigPath().c_str(), &after), 0);
    // A new file moved over the old one would have a different inode, so equal numbers show the
    // original is still in place, which equal text alone would not.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ConfigText(), kGoldenFirstStart);
}
