/*
 * Builds a catalogue from the properties the server returns for one file type. The constructor
 * makes the server call and turns each row into a field, so creating the object may take as long
 * as the call. GetName derives a short title from the stored name.
 */
#include "ui/browser/ZelCQueryObjectAuxDataBinary.h"

#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetBinFileProperties.h"

#include <cwctype>
#include <utility>

ZelCQueryObjectAuxDataBinary::ZelCQueryObjectAuxDataBinary(std::wstring name, int fileTypeId)
    : ZelCQueryObject(17), name_(std::move(name)), fileTypeId_(fileTypeId)
{
    SCGetBinFileProperties command;
    command.SetIntParam0(fileTypeId);
    ZelServerCall call;
    if (!call.Execute(command))
        return;
    for (int i = 0; i < command.GetResultCount0(); ++i)
    {
        SDBinFileProperty row;
        // The row's fields 0 to 3 serve as id, name, type and list id. Choices use list kind 15,
        // and false makes server type 8 a string field.
        if (command.GetBinFileProperty(i, row))
            AddField(MakeServerField(row.GetIntField0(), row.GetIntField2(), row.GetStringField1(), row.GetIntField3(), 15, false));
    }
}

ZelCQueryObjectAuxDataBinary::~ZelCQueryObjectAuxDataBinary() = default;

std::wstring ZelCQueryObjectAuxDataBinary::GetName() const
{
    // "photo.tiff" gives "BT TIFF" and "tiff" gives the same; a name that ends in a dot gives just
    // "BT ".
    const std::size_t dot = name_.rfind(L'.');
    std::wstring extension = dot == std::wstring::npos ? name_ : name_.substr(dot + 1);
    for (wchar_t& c : extension)
        c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c)));
    return L"BT " + extension;
}

int ZelCQueryObjectAuxDataBinary::GetSubkey() const
{
    return fileTypeId_;
}
