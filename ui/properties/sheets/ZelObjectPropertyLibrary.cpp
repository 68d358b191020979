/*
 * Shows a library's name, checkout and auxiliary values in the property grid, searches libraries
 * on the server and sends chosen files there as new ones. The filter fields come first, built by
 * the constructor; a search later turns conditions on them into rows of its own command. The
 * auxiliary-data filter key is given both when those fields are added and when the search runs, so
 * the two uses must stay the same. An import runs from the chooser through one row per path to a
 * single server call, whose update group then goes to the update manager.
 */
#include "ui/properties/sheets/ZelObjectPropertyLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "common/VyFile.h"
#include "common/VyFileUtils.h"
#include "common/VyTranslations.h"
#include "host/runner/MainLoop.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelGlobalData.h"
#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetDefAuxDataLibraries.h"
#include "soap/Commands/SCGetLibraries.h"
#include "soap/Commands/SCImportLibraries.h"
#include "soap/Commands/SDLibrary.h"
#include "ui/browser/ZelItemLibrary.h"
#include "ui/browser/ZelUpdateManager.h"
#include "ui/properties/detail/SheetAuxValues.h"
#include "ui/toolkit/VyFileChooser.h"

namespace
{
// Serves both as the kind the sheet reports and as the kind an item must have to get any
// properties.
constexpr int kLibraryKind = 8;
constexpr int kImportLibrariesPrivilege = 1090;
constexpr int kChangeLibrariesPrivilege = 1091;

// Every user of the server as a choice, by ascending id.
ZelProperty::Choices LibraryUserChoices()
{
    ZelProperty::Choices choices;
    for (const auto& [id, user] : ZelGlobalData::GetInstance().GetUsers())
        ZelProperty::AddPropertyChoice(choices, id, user.GetName());
    return choices;
}

// The file name of the path without its last extension: "/a/B.old.indl" gives "B.old". A name
// whose only dot leads it (".indl") is kept whole.
std::wstring LibraryNameOfFile(const std::wstring& path)
{
    // Without a slash the whole string counts as the name.
    const std::size_t slash = path.find_last_of(L'/');
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(L'.');
    // The position test keeps ".indl", whose last dot is at 0. The ".." test is needed because its
    // last dot is at 1, so the erase would leave ".". For "B.old.indl" the last dot is at 5 and
    // "B.old" remains.
    if (dot != std::wstring::npos && dot > 0 && name != L"..")
        name.erase(dot);
    return name;
}
// The chosen file opened for reading; null when it is not a regular file that opens (a folder or a
// file that vanished is sent as a row without a file).
std::unique_ptr<VyFile> OpenLibraryFile(const std::wstring& path)
{
    // With an error code, is_regular_file answers false for a path it cannot query instead of
    // throwing, so one vanished file does not break off the whole import.
    std::error_code error;
    if (!std::filesystem::is_regular_file(ToFileSystemPath(path), error))
        return nullptr;
    std::unique_ptr<VyFile> file = OpenFileIfExists(path);
    if (file == nullptr || !file->Open())
        return nullptr;
    return file;
}
} // namespace

ZelObjectPropertyLibrary::ZelObjectPropertyLibrary()
{
    // While the constructor runs, this virtual call reaches this class's own version. A subclass
    // that overrides BuildFilterFields would not have its override called from here.
    BuildFilterFields();
}

ZelObjectPropertyLibrary::~ZelObjectPropertyLibrary() = default;

int ZelObjectPropertyLibrary::GetKind() const
{
    return kLibraryKind;
}

std::wstring ZelObjectPropertyLibrary::GetTitle() const
{
    return Translate(L"Library");
}

void ZelObjectPropertyLibrary::Search(const std::vector<ZelFilterCondition>& conditions, VyItemsList& list)
{
    SCGetLibraries command;
    // The lambda appends each filter row to the local command, which it holds by reference, so it
    // may be called only while this function is running.
    RunSearch(command, [&command](SDFilterParameter& row) { command.AddRecordParam0(row); }, conditions, list,
              kAuxDataFilterKey);
}

void ZelObjectPropertyLibrary::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    const auto* library = dynamic_cast<const ZelItemLibrary*>(item);
    // The cast also gives null for a null item, so a null, foreign or wrong-kind item leaves the
    // list as it was.
    if (library == nullptr || library->GetKind() != kLibraryKind)
        return;
    // Asked once with 0 as CE and 0 as group, unlike the page sheet, which passes the item's own.
    // The answer serves the name and the auxiliary values alike.
    const bool mayChange = ZelPrivileges::GetInstance().HasPrivilege(kChangeLibrariesPrivilege, 0, 0);
    properties.emplace_back(ZelProperty::TextType, Translate(L"Name"), "Library.ItemName", mayChange,
                            library->GetName(), true, false);
    // The value is a user id, which the grid can match to a name because the choices carry user
    // ids too.
    properties.emplace_back(LibraryUserChoices(), ZelProperty::ListType, Translate(L"Checked Out By"),
                            "Library.CheckedoutBy", false, library->GetData().checkedOutBy, true, false);
    // An auxiliary value is editable only when both the privilege and its own flag allow it;
    // either one alone locks it.
    sheet_aux_values::ForEachVisibleAuxValue(*library, [&](const SOAuxData& value) {
        properties.emplace_back(value.GetDefinitionId(), value.GetValueType(), value.GetName(), "Library.AuxData",
                                value.GetIntField8(), value.GetBoolField3(), mayChange && value.IsEditable(),
                                value.GetValue(), true, false);
    });
}

void ZelObjectPropertyLibrary::BuildFilterFields()
{
    // These keys differ from the ones GetItemProperties uses for the same data: "l.NAME" here,
    // "Library.ItemName" there.
    AddFilterField(ZelProperty(ZelProperty::TextType, Translate(L"Name"), "l.NAME", true, std::wstring(), true, false));
    AddFilterField(ZelProperty(LibraryUserChoices(), ZelProperty::ListType, Translate(L"Checked Out By"),
                               "l.CHECKEDOUTBY", true, 0, true, false));
    SCGetDefAuxDataLibraries definitions;
    AddAuxDataFilterFields(definitions, kAuxDataFilterKey);
}

bool ZelObjectPropertyLibrary::CanImport() const
{
    return ZelPrivileges::GetInstance().HasPrivilege(kImportLibrariesPrivilege, 0, 0);
}

void ZelObjectPropertyLibrary::Import()
{
    const std::vector<std::wstring> files = ChooseLibraryFiles();
    // A cancelled chooser and a stopping host both end here, before a command is built or sent.
    if (files.empty())
        return;
    SCImportLibraries command;
    for (const std::wstring& path : files) {
        SDLibrary row;
        row.SetStringField1(LibraryNameOfFile(path));
        // After release() the unique_ptr no longer deletes the file object at the end of the if;
        // the pointer is passed on to the row.
        if (std::unique_ptr<VyFile> file = OpenLibraryFile(path))
            row.SetLibraryFile(file.release(), std::wstring());
        command.AddRecordParam0(row);
    }
    ZelServerCall call;
    call.Execute(command, nullptr, true);
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
}

std::vector<std::wstring> ZelObjectPropertyLibrary::ChooseLibraryFiles()
{
    // Once the host has signalled its stop, no chooser is opened, and the empty list makes Import
    // return at once.
    if (hs::HostStopSignalled())
        return {};
    std::vector<std::wstring> files;
    for (const juce::File& file : ChooseFilesToOpen(juce::String(Translate(L"Choose a library to import...").c_str()),
                                                    juce::File::getCurrentWorkingDirectory(), "*.indl"))
        files.push_back(file.getFullPathName().toWideCharPointer());
    return files;
}
