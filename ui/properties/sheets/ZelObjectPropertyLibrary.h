#pragma once
// The property sheet of libraries: filter fields, search and the import of library files.

#include <string>
#include <vector>

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 8. Its properties are a short list of its own, without id, observations or
    channels: the name, who has the library checked out (read-only) and the visible auxiliary
    values under the one key "Library.AuxData" (told apart by their index), editable by privilege
    1091 and, for an auxiliary value, its own editable flag as well. The filter fields (name,
    checked-out-by user and one per visible auxiliary-data definition of the server) are built once,
    by the constructor, which sends the definitions command. Import sends the library files the
    user chooses as new libraries (privilege 1090). Main thread only; not copyable.
*/
class ZelObjectPropertyLibrary : public ZelObjectProperty
{
public:
    /** Builds the filter fields (one definitions command to the server). */
    ZelObjectPropertyLibrary();
    ~ZelObjectPropertyLibrary() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void Search(const std::vector<ZelFilterCondition>& conditions, VyItemsList& list) override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
    void BuildFilterFields() override;
    bool CanImport() const override;
    /** Sends one library row per chosen file, in the chooser's order, named after the file without
        its last extension; a file that cannot be read still sends its row, without the file. The
        answer's update group is applied also after a failure (the server call shows the error). */
    void Import() override;

    /** The key of the auxiliary-data filter fields. */
    static constexpr const char* kAuxDataFilterKey = "l.AUXDATA";

protected:
    /** The files the user chose, in order; empty when the chooser was cancelled. Opens the native
        chooser on "*.indl" files, several at once, starting in the current working folder. */
    virtual std::vector<std::wstring> ChooseLibraryFiles();
};
