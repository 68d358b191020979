/*
 * Keeps the client's settings in one tree of "SECTION.key" values and hands them out through
 * getters that supply a default and, for many numbers, replace a value out of range. The
 * constructor fills the tree from the current file, or from the older one when only that exists,
 * and then writes a fixed set of settings back as the getters see them. After that the getters
 * read the tree in memory and not the file, while the two setters change the tree and save it at
 * once.
 */
#include "session/ZelClientConfig.h"

#include "common/VyModuleState.h"

#include "common/VyFileUtils.h"
#include "common/VyTextUtils.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <limits>

namespace
{
constexpr const char* kConfigFileName = "ZelClient.cfg";
constexpr const char* kLegacyFileName = "Velvane_Client Preferences";
// The file holds the login and engine passwords, so group and others get no access.
constexpr auto kFileMode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Serves both HOST.Host and ZelENGINE.Host. MigrateLegacyFile repeats the text as a narrow
// literal, so the two must be changed together.
constexpr const wchar_t* kDefaultHost = L"localhost";
constexpr int kDefaultPort = 10350;
constexpr int kDefaultLocalPort1 = 10357;
constexpr int kDefaultLocalPort2 = 10358;
constexpr int kDefaultEditorPort = 10361;
// Needed only for the migration of the older file; the write-back doesn't touch HOST.UpdatePort.
constexpr int kDefaultUpdatePort = 10361;
constexpr const wchar_t* kDefaultScheme = L"https";
constexpr int kDefaultConnectTimeout = 10;
constexpr int kDefaultIOTimeout = 120;
// 67,108,864, which still fits in an int.
constexpr int kDefaultMaxResponseBytes = 64 * 1024 * 1024;
// 2,147,483,648, one more than a 32-bit int can hold; the LL on the first factor makes the whole
// product 64-bit.
constexpr long long kDefaultMaxAttachmentBytes = 2LL * 1024 * 1024 * 1024;
constexpr int kDefaultMaxAttachments = 1000;
// The largest answer a fetch legitimately gets: one file at the single-file bound with the previews
// and PDFs that come with it.
constexpr long long kDefaultMaxAttachmentTotalBytes = 2 * kDefaultMaxAttachmentBytes;
constexpr int kDefaultCallTimeout = 600;
constexpr int kDefaultEnginePort = 10362;
// 8,388,608 bytes, for the HOST section; the ZelENGINE section has its own, larger limit below.
constexpr int kDefaultMaxRequestBytes = 8 << 20;
constexpr int kDefaultMaxConnections = 32;
constexpr int kDefaultRequestDeadline = 30;
constexpr int kDefaultFirstByteDeadline = 10;
// gSOAP's own bound on the items of one list of an answer.
constexpr int kDefaultMaxResponseItems = 100000;
constexpr int kDefaultEngineMaxRequestBytes = 64 << 20;
constexpr int kDefaultEngineMaxConnections = 64;
constexpr int kDefaultEngineRequestDeadline = 120;
constexpr int kDefaultEngineFirstByteDeadline = 10;
constexpr int kDefaultMaxLogFiles = 20;
constexpr long long kDefaultMaxPicturePixels = 50'000'000;
constexpr int kDefaultPreviewSeconds = 10;
// 536,870,912 bytes.
constexpr long long kDefaultPreviewMemoryBytes = 512LL << 20;
constexpr const wchar_t* kDefaultEngineCredential = L"kavrik5";
constexpr int kDefaultMessageChoice = 2;

// The style becomes part of the key: "Bold" is stored under DefaultFonts.BoldFilename.
struct FontDefault
{
    const wchar_t* style;
    const wchar_t* file;
};

constexpr FontDefault kFontDefaults[] = {
    {L"Regular", L"MYRIADPRO-REGULAR.otf"},
    {L"BoldItalic", L"MYRIADPRO-BOLDIT.otf"},
    {L"Italic", L"MyriadPro-Light.otf"},
    {L"Bold", L"MYRIADPRO-BOLD.otf"},
};

// One id serves as the key in both colour sections. The two texts must be numbers that
// ParseColourText can read, because GetColour has nothing but 0 to fall back on after them.
struct ColourDefault
{
    const wchar_t* id;
    const wchar_t* dark;
    const wchar_t* light;
};

constexpr ColourDefault kColourDefaults[] = {
    {L"WindowBackground", L"0xff323232", L"0xfff0f0f0"},
    {L"WidgetBackground", L"0xff2a2a2a", L"0xffffffff"},
    {L"MenuBackground", L"0xff2a2a2a", L"0xffffffff"},
    {L"Outline", L"0xff525252", L"0xffbdbdbd"},
    {L"DefaultText", L"0xffffffff", L"0xff000000"},
    {L"DefaultFill", L"0xff555555", L"0xffbebebe"},
    {L"HighlightedText", L"0xffffffff", L"0xff000000"},
    {L"HighlightedFill", L"0xff0059d1", L"0xffb2d7ff"},
    {L"MenuText", L"0xffffffff", L"0xff000000"},
    {L"TitleBarText", L"0xffa2a3a3", L"0xffa2a3a3"},
    {L"TitleBarBackground", L"0xff323332", L"0xff323332"},
};

// Reads a colour text as strtoul with base 0 does; false when it holds no number or one that
// does not fit in 32 bits.
bool ParseColourText(const std::string& text, std::uint32_t& colour)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoul sets errno on overflow but doesn't clear it on success, so an ERANGE left by an
    // earlier call would make a good value look too large.
    errno = 0;
    // Base 0 takes the base from the prefix: "0x10" is 16, "010" is 8 and "10" is 10.
    const unsigned long value = std::strtoul(begin, &end, 0);
    // Where unsigned long has 64 bits, a nine-digit hex number parses without ERANGE, so the upper
    // bound is tested as well. The output parameter is left untouched on failure, which GetColour
    // relies on.
    if (end == begin || errno == ERANGE || value > std::numeric_limits<std::uint32_t>::max())
        return false;
    colour = static_cast<std::uint32_t>(value);
    return true;
}

// Writes "0x" and eight hex digits, so 255 becomes "0x000000ff" and ParseColourText reads the same
// number back.
std::string FormatColour(std::uint32_t colour)
{
    // Zero-padded: a space-padded value ("0x  ffffff") would read back as 0.
    return fmt::format("0x{:08x}", colour);
}

// A value below 1 is replaced by the fallback and not raised to 1: with a fallback of 120, both 0
// and -5 give 120, while 1 stays 1.
int AtLeastOne(int value, int fallback)
{
    return value < 1 ? fallback : value;
}

// Joins the parts without adding a separator, so callers put the dot into the prefix or suffix.
// "DefaultFonts.", L"Bold" and "Filename" give "DefaultFonts.BoldFilename".
std::string KeyPath(std::string_view prefix, const std::wstring& middle, std::string_view suffix)
{
    std::string path(prefix);
    path += Utf16ToUtf8(middle);
    path += suffix;
    return path;
}
} // namespace

ZelClientConfig& ZelClientConfig::GetInstance()
{
    static VyModuleInstance<ZelClientConfig> instance([] { return new ZelClientConfig(); });
    return instance.Get();
}

// Three starting points lead to the same end. With only the older file, its values are migrated;
// with the current file, that one is loaded and an older one beside it is left alone; with
// neither, the tree stays empty, the getters answer with their defaults and the write-back turns
// these into the first file.
ZelClientConfig::ZelClientConfig()
{
    const std::filesystem::path folder(GetConfigFolder());
    const std::filesystem::path configPath = folder / kConfigFileName;
    const std::filesystem::path legacyPath = folder / kLegacyFileName;
    // Must be set before the migration, which ends in a Save to this path.
    path_ = ToWidePath(configPath);

    const bool legacyExists = PathExists(legacyPath);
    const bool configExists = PathExists(configPath);
    if (legacyExists && !configExists) {
        MigrateLegacyFile(ToWidePath(legacyPath));
    } else if (configExists) {
        tree_.Load(path_);
    }
    // Runs in all three cases, so that a file lacking a key such as HOST.Scheme gains it and a
    // rejected value is replaced by the one in use.
    WriteBackAll();
    // Written back only when that changes the file (or narrows its mode).
    tree_.SaveIfChanged(path_, kFileMode);
}

ZelClientConfig::~ZelClientConfig() = default;

// Copies a fixed list of keys from the older file into the tree, saves the tree under the current
// name and deletes the older file. A key that isn't listed here is not carried over.
void ZelClientConfig::MigrateLegacyFile(const std::wstring& legacyPath)
{
    VyIniFile legacy;
    legacy.Load(legacyPath);

    // Taken as raw narrow text, so the value isn't converted to wide characters and back.
    tree_.SetString("HOST.Host", legacy.GetRawString("HOST.Host", "localhost"));
    tree_.SetInt("HOST.Port", legacy.GetInt("HOST.Port", kDefaultPort));
    tree_.SetInt("HOST.LocalPort1", legacy.GetInt("HOST.LocalPort1", kDefaultLocalPort1));
    tree_.SetInt("HOST.LocalPort2", legacy.GetInt("HOST.LocalPort2", kDefaultLocalPort2));
    tree_.SetInt("HOST.UpdatePort", legacy.GetInt("HOST.UpdatePort", kDefaultUpdatePort));
    tree_.SetString("DOWNLOAD.localpath", legacy.GetRawString("DOWNLOAD.localpath", ""));
    tree_.SetString("DOWNLOAD.path", legacy.GetRawString("DOWNLOAD.path", ""));
    // Copied and then dropped with the whole ENGINE section by the write-back.
    tree_.SetBool("ENGINE.ModoEngine", legacy.GetBool("ENGINE.ModoEngine", false));
    tree_.SetString("PDF.LastPath", legacy.GetRawString("PDF.LastPath", ""));
    tree_.SetBool("PDF.MergePdfs", legacy.GetBool("PDF.MergePdfs", false));

    // These getters read the new tree, which has no such keys yet, so the defaults are stored and
    // nothing comes from the older file.
    tree_.SetBool("ZelENGINE.EngineMode", GetEngineMode());
    tree_.SetString("ZelENGINE.Host", GetEngineHost());
    tree_.SetInt("ZelENGINE.Port", GetEnginePort());
    tree_.SetString("ZelENGINE.Username", GetEngineUsername());
    tree_.SetString("ZelENGINE.Password", GetEnginePassword());
    tree_.SetString("CRASHREPORT.url", GetCrashReportUrl());

    // The save comes before the deletion: in the other order, a stop between the two steps would
    // lose the settings.
    Save();
    DeleteFileIfExists(legacyPath);
}

// Stores each setting as its getter returns it, so the tree ends up with the values in use: a
// missing HOST.Port becomes 10350 and a ConnectTimeout of 0 becomes 10. Key and getter must stay
// paired. Because defaults are written out too, a later change to a constant doesn't reach a file
// that already has the key. Settings such as DEBUG.DeveloperTest are read elsewhere in the class
// but not written here.
void ZelClientConfig::WriteBackAll()
{
    tree_.SetString("HOST.Host", GetHost());
    tree_.SetInt("HOST.Port", GetPort());
    tree_.SetInt("HOST.LocalPort1", GetLocalPort1());
    tree_.SetInt("HOST.LocalPort2", GetLocalPort2());
    tree_.SetInt("HOST.EditorPort", GetEditorPort());
    tree_.SetString("HOST.Scheme", GetScheme());
    tree_.SetString("HOST.CAFile", GetCAFile());
    tree_.SetBool("HOST.SSLVerify", GetSSLVerify());
    tree_.SetInt("HOST.ConnectTimeout", GetConnectTimeout());
    tree_.SetInt("HOST.IOTimeout", GetIOTimeout());
    tree_.SetInt("HOST.MaxResponseBytes", GetMaxResponseBytes());
    tree_.SetInt("HOST.MaxResponseItems", GetMaxResponseItems());
    // Stored as decimal text because the count may exceed an int, as the default already does. The
    // string behind the view lives until the end of the statement, that is, past the call.
    tree_.SetString("HOST.MaxAttachmentBytes", std::string_view(std::to_string(GetMaxAttachmentBytes())));
    tree_.SetInt("HOST.MaxAttachments", GetMaxAttachments());
    tree_.SetString("HOST.MaxAttachmentTotalBytes", std::string_view(std::to_string(GetMaxAttachmentTotalBytes())));
    tree_.SetInt("HOST.CallTimeout", GetCallTimeout());
    tree_.SetInt("HOST.MaxRequestBytes", GetMaxRequestBytes());
    tree_.SetInt("HOST.MaxConnections", GetMaxConnections());
    tree_.SetInt("HOST.RequestDeadline", GetRequestDeadline());
    tree_.SetInt("HOST.FirstByteDeadline", GetFirstByteDeadline());
    tree_.SetString("DOWNLOAD.localpath", GetLocalPath());
    tree_.SetString("DOWNLOAD.path", GetDownloadPath());
    tree_.SetBool("ZelENGINE.EngineMode", GetEngineMode());
    tree_.SetString("ZelENGINE.Host", GetEngineHost());
    tree_.SetInt("ZelENGINE.Port", GetEnginePort());
    tree_.SetString("ZelENGINE.Username", GetEngineUsername());
    tree_.SetString("ZelENGINE.Password", GetEnginePassword());
    tree_.SetInt("ZelENGINE.MaxRequestBytes", GetEngineMaxRequestBytes());
    tree_.SetInt("ZelENGINE.MaxConnections", GetEngineMaxConnections());
    tree_.SetInt("ZelENGINE.RequestDeadline", GetEngineRequestDeadline());
    tree_.SetInt("ZelENGINE.FirstByteDeadline", GetEngineFirstByteDeadline());
    tree_.SetString("ZelENGINE.AllowedPeers", GetEngineAllowedPeers());
    // Removes just the older ENGINE section; ZelENGINE, filled above, is a different one.
    tree_.RemoveSection("ENGINE");
    tree_.SetString("CRASHREPORT.url", GetCrashReportUrl());
    tree_.SetBool("SETTINGS.ShowButton", GetShowButton());
    tree_.SetInt("SETTINGS.MaxLogFiles", GetMaxLogFiles());
    tree_.SetString("SETTINGS.MaxPicturePixels", std::string_view(std::to_string(GetMaxPicturePixels())));
    tree_.SetInt("SETTINGS.PreviewSeconds", GetPreviewSeconds());
    tree_.SetString("SETTINGS.PreviewMemoryBytes", std::string_view(std::to_string(GetPreviewMemoryBytes())));
    tree_.SetString("Autologin.Username", GetAutologinUsername());
    tree_.SetString("Autologin.Password", GetAutologinPassword());
    for (const FontDefault& font : kFontDefaults)
        tree_.SetString(KeyPath("DefaultFonts.", font.style, "Filename"), GetDefaultFont(font.style, font.file));
    // Colours pass through a number, which gives them one spelling: a stored "255" comes back as
    // "0x000000ff".
    for (const ColourDefault& colour : kColourDefaults)
        tree_.SetString(KeyPath("DarkColourSheme.", colour.id, ""), FormatColour(GetDarkColour(colour.id, colour.dark)));
    for (const ColourDefault& colour : kColourDefaults)
        tree_.SetString(KeyPath("LightColourSheme.", colour.id, ""), FormatColour(GetLightColour(colour.id, colour.light)));
}

// Writes unconditionally, unlike the constructor's SaveIfChanged, but with the same owner-only
// mode.
void ZelClientConfig::Save() const
{
    tree_.Save(path_, kFileMode);
}

std::wstring ZelClientConfig::GetHost() const
{
    return tree_.GetString("HOST.Host", kDefaultHost);
}

int ZelClientConfig::GetPort() const
{
    return tree_.GetInt("HOST.Port", kDefaultPort);
}

int ZelClientConfig::GetLocalPort1() const
{
    return tree_.GetInt("HOST.LocalPort1", kDefaultLocalPort1);
}

int ZelClientConfig::GetLocalPort2() const
{
    return tree_.GetInt("HOST.LocalPort2", kDefaultLocalPort2);
}

int ZelClientConfig::GetEditorPort() const
{
    return tree_.GetInt("HOST.EditorPort", kDefaultEditorPort);
}

// Returns one of three lower-case words, so callers can compare directly: "HTTPS" gives "https",
// and an unknown word such as "ftp" gives the default, "https".
std::wstring ZelClientConfig::GetScheme() const
{
    std::wstring scheme = tree_.GetString("HOST.Scheme", kDefaultScheme);
    for (wchar_t& c : scheme)
        c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
    if (scheme == L"https" || scheme == L"http" || scheme == L"auto")
        return scheme;
    return kDefaultScheme;
}

std::wstring ZelClientConfig::GetCAFile() const
{
    return tree_.GetString("HOST.CAFile", L"");
}

bool ZelClientConfig::GetSSLVerify() const
{
    // Only an explicit "no" switches certificate checks off; an unreadable value keeps them on.
    std::string value = tree_.GetRawString("HOST.SSLVerify", "true");
    // Lowers ASCII letters only, so the result doesn't depend on the locale.
    for (char& c : value) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    // Three spellings count as no. "No" becomes "no" and gives false; an empty text or "maybe"
    // gives true.
    return !(value == "false" || value == "0" || value == "no");
}

int ZelClientConfig::GetConnectTimeout() const
{
    return AtLeastOne(tree_.GetInt("HOST.ConnectTimeout", kDefaultConnectTimeout), kDefaultConnectTimeout);
}

int ZelClientConfig::GetIOTimeout() const
{
    return AtLeastOne(tree_.GetInt("HOST.IOTimeout", kDefaultIOTimeout), kDefaultIOTimeout);
}

int ZelClientConfig::GetMaxResponseBytes() const
{
    return AtLeastOne(tree_.GetInt("HOST.MaxResponseBytes", kDefaultMaxResponseBytes),
                      kDefaultMaxResponseBytes);
}

long long ZelClientConfig::GetMaxAttachmentBytes() const
{
    return ReadByteCount("HOST.MaxAttachmentBytes", kDefaultMaxAttachmentBytes);
}

long long ZelClientConfig::GetMaxAttachmentTotalBytes() const
{
    return ReadByteCount("HOST.MaxAttachmentTotalBytes", kDefaultMaxAttachmentTotalBytes);
}

// Reads a positive 64-bit decimal number, for settings that may not fit in an int; the
// picture-pixel limit uses it too. "5000" gives 5000, while "0", "-3", a text without digits and a
// number too large for 64 bits give the fallback. Characters after the digits are ignored.
long long ZelClientConfig::ReadByteCount(const char* key, long long fallback) const
{
    // A missing key yields an empty text, in which strtoll finds no digits, so end stays at begin
    // and the fallback is returned.
    const std::string text = tree_.GetRawString(key, "");
    const char* begin = text.c_str();
    char* end = nullptr;
    // Cleared first, since the ERANGE test below must see this conversion's result and not an
    // older one.
    errno = 0;
    // Base 10 is fixed, so a leading zero doesn't mean octal here: "010" is 10, unlike in a colour
    // text.
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < 1)
        return fallback;
    return value;
}

int ZelClientConfig::GetMaxResponseItems() const
{
    return AtLeastOne(tree_.GetInt("HOST.MaxResponseItems", kDefaultMaxResponseItems), kDefaultMaxResponseItems);
}

int ZelClientConfig::GetMaxAttachments() const
{
    return AtLeastOne(tree_.GetInt("HOST.MaxAttachments", kDefaultMaxAttachments), kDefaultMaxAttachments);
}

int ZelClientConfig::GetCallTimeout() const
{
    const int seconds = tree_.GetInt("HOST.CallTimeout", kDefaultCallTimeout);
    // 0 is a permitted value here and is passed on, which is why AtLeastOne isn't used; only a
    // negative number gives the default of 600.
    return seconds < 0 ? kDefaultCallTimeout : seconds;
}

int ZelClientConfig::GetMaxRequestBytes() const
{
    return AtLeastOne(tree_.GetInt("HOST.MaxRequestBytes", kDefaultMaxRequestBytes), kDefaultMaxRequestBytes);
}

int ZelClientConfig::GetMaxConnections() const
{
    return AtLeastOne(tree_.GetInt("HOST.MaxConnections", kDefaultMaxConnections), kDefaultMaxConnections);
}

int ZelClientConfig::GetRequestDeadline() const
{
    return AtLeastOne(tree_.GetInt("HOST.RequestDeadline", kDefaultRequestDeadline), kDefaultRequestDeadline);
}

int ZelClientConfig::GetFirstByteDeadline() const
{
    return AtLeastOne(tree_.GetInt("HOST.FirstByteDeadline", kDefaultFirstByteDeadline), kDefaultFirstByteDeadline);
}

// Counts pixels, not bytes, but follows the same number rules.
long long ZelClientConfig::GetMaxPicturePixels() const
{
    return ReadByteCount("SETTINGS.MaxPicturePixels", kDefaultMaxPicturePixels);
}

int ZelClientConfig::GetPreviewSeconds() const
{
    return AtLeastOne(tree_.GetInt("SETTINGS.PreviewSeconds", kDefaultPreviewSeconds), kDefaultPreviewSeconds);
}

long long ZelClientConfig::GetPreviewMemoryBytes() const
{
    return ReadByteCount("SETTINGS.PreviewMemoryBytes", kDefaultPreviewMemoryBytes);
}

std::wstring ZelClientConfig::GetLocalPath() const
{
    return tree_.GetString("DOWNLOAD.localpath", L"");
}

std::wstring ZelClientConfig::GetDownloadPath() const
{
    return tree_.GetString("DOWNLOAD.path", L"");
}

bool ZelClientConfig::GetEngineMode() const
{
    return tree_.GetBool("ZelENGINE.EngineMode", false);
}

std::wstring ZelClientConfig::GetEngineHost() const
{
    return tree_.GetString("ZelENGINE.Host", kDefaultHost);
}

int ZelClientConfig::GetEnginePort() const
{
    return tree_.GetInt("ZelENGINE.Port", kDefaultEnginePort);
}

std::wstring ZelClientConfig::GetEngineUsername() const
{
    return tree_.GetString("ZelENGINE.Username", kDefaultEngineCredential);
}

std::wstring ZelClientConfig::GetEnginePassword() const
{
    return tree_.GetString("ZelENGINE.Password", kDefaultEngineCredential);
}

int ZelClientConfig::GetEngineMaxRequestBytes() const
{
    return AtLeastOne(tree_.GetInt("ZelENGINE.MaxRequestBytes", kDefaultEngineMaxRequestBytes),
                      kDefaultEngineMaxRequestBytes);
}

int ZelClientConfig::GetEngineMaxConnections() const
{
    return AtLeastOne(tree_.GetInt("ZelENGINE.MaxConnections", kDefaultEngineMaxConnections),
                      kDefaultEngineMaxConnections);
}

int ZelClientConfig::GetEngineRequestDeadline() const
{
    return AtLeastOne(tree_.GetInt("ZelENGINE.RequestDeadline", kDefaultEngineRequestDeadline),
                      kDefaultEngineRequestDeadline);
}

int ZelClientConfig::GetEngineFirstByteDeadline() const
{
    return AtLeastOne(tree_.GetInt("ZelENGINE.FirstByteDeadline", kDefaultEngineFirstByteDeadline),
                      kDefaultEngineFirstByteDeadline);
}

std::wstring ZelClientConfig::GetEngineAllowedPeers() const
{
    return tree_.GetString("ZelENGINE.AllowedPeers", L"");
}

std::wstring ZelClientConfig::GetCrashReportUrl() const
{
    return tree_.GetString("CRASHREPORT.url", L"");
}

bool ZelClientConfig::GetShowButton() const
{
    return tree_.GetBool("SETTINGS.ShowButton", true);
}

int ZelClientConfig::GetMaxLogFiles() const
{
    return AtLeastOne(tree_.GetInt("SETTINGS.MaxLogFiles", kDefaultMaxLogFiles), kDefaultMaxLogFiles);
}

std::wstring ZelClientConfig::GetAutologinUsername() const
{
    return tree_.GetString("Autologin.Username", L"");
}

std::wstring ZelClientConfig::GetAutologinPassword() const
{
    return tree_.GetString("Autologin.Password", L"");
}

// The caller names the file to fall back on. The constructor has already stored an entry for each
// style in kFontDefaults, so the argument matters mainly for other styles.
std::wstring ZelClientConfig::GetDefaultFont(const std::wstring& style, const std::wstring& defaultFile) const
{
    return tree_.GetString(KeyPath("DefaultFonts.", style, "Filename"), defaultFile);
}

// The type itself is the section name: L"pdf" reads "pdf.DefaultApp". Empty when no program has
// been stored for it.
std::wstring ZelClientConfig::GetDefaultApp(const std::wstring& type) const
{
    return tree_.GetString(KeyPath("", type, ".DefaultApp"), L"");
}

// Each call writes the whole settings file, not just this key.
void ZelClientConfig::SetDefaultApp(const std::wstring& type, const std::wstring& program)
{
    tree_.SetString(KeyPath("", type, ".DefaultApp"), program);
    Save();
}

std::wstring ZelClientConfig::GetLastDirForEditFile() const
{
    return tree_.GetString("ImportMainComp.LastDirForEditFile", L"");
}

// Saved at once, so the folder is remembered even if the program doesn't end normally.
void ZelClientConfig::SetLastDirForEditFile(const std::wstring& folder)
{
    tree_.SetString("ImportMainComp.LastDirForEditFile", folder);
    Save();
}

// Each id has a section of its own: L"12" reads "MSGCHOICE_12.reasign". The spelling is part of
// the file format; changing it would leave stored choices unread.
int ZelClientConfig::GetMessageChoice(const std::wstring& id) const
{
    return tree_.GetInt(KeyPath("MSGCHOICE_", id, ".reasign"), kDefaultMessageChoice);
}

// The constructor doesn't write this key, so a newly created file doesn't show it.
bool ZelClientConfig::GetDeveloperTest() const
{
    return tree_.GetBool("DEBUG.DeveloperTest", false);
}

bool ZelClientConfig::GetReimportImages() const
{
    return tree_.GetBool("IMPORT.reimportimages", false);
}

std::wstring ZelClientConfig::GetReimportPath() const
{
    return tree_.GetString("IMPORT.reimportpath", L"");
}

// The section name must be spelt as in WriteBackAll, or the stored colours would no longer be
// found.
std::uint32_t ZelClientConfig::GetDarkColour(const std::wstring& colourId, const std::wstring& defaultText) const
{
    return GetColour(KeyPath("DarkColourSheme.", colourId, ""), defaultText);
}

std::uint32_t ZelClientConfig::GetLightColour(const std::wstring& colourId, const std::wstring& defaultText) const
{
    return GetColour(KeyPath("LightColourSheme.", colourId, ""), defaultText);
}

// Tries the stored text first, with the default text standing in for a missing key, and parses the
// default by itself when the stored text is unreadable. A stored "blue" with the default
// "0xff323232" gives 0xff323232.
std::uint32_t ZelClientConfig::GetColour(const std::string& path, const std::wstring& defaultText) const
{
    const std::string fallbackText = Utf16ToUtf8(defaultText);
    std::uint32_t colour = 0;
    if (ParseColourText(tree_.GetRawString(path, fallbackText), colour))
        return colour;
    // Stays 0 when the default can't be parsed either, so the result is defined without checking
    // the return value below.
    std::uint32_t fallback = 0;
    ParseColourText(fallbackText, fallback);
    return fallback;
}
