#include "ui/browser/ZelCQueryObjectAuxDataBinary.h"

#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetBinFileProperties.h"
#include "ui/browser/ZelCQueryFieldBool.h"
#include "ui/browser/ZelCQueryFieldChoice.h"
#include "ui/browser/ZelCQueryFieldDate.h"
#include "ui/browser/ZelCQueryFieldInteger.h"
#include "ui/browser/ZelCQueryFieldString.h"

#include <cwctype>
#include <utility>

namespace
{
/// The field for a server property, by its type.
std::unique_ptr<ZelCQueryField> MakeBinaryField(int id, int type, std::wstring name, int listId)
{
    switch (type)
    {
    case 2:
    case 3:
        return std::make_unique<ZelCQueryFieldInteger>(id, std::move(name));
    case 4:
        return std::make_unique<ZelCQueryFieldDate>(id, std::move(name));
    case 5:
        return std::make_unique<ZelCQueryFieldBool>(id, std::move(name));
    case 7:
        return std::make_unique<ZelCQueryFieldChoice>(id, std::move(name), 15, listId);
    default:
        return std::make_unique<ZelCQueryFieldString>(id, std::move(name));
    }
}
} // namespace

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
        if (command.GetBinFileProperty(i, row))
            AddField(MakeBinaryField(row.GetIntField0(), row.GetIntField2(), row.GetStringField1(), row.GetIntField3()));
    }
}

ZelCQueryObjectAuxDataBinary::~ZelCQueryObjectAuxDataBinary() = default;

std::wstring ZelCQueryObjectAuxDataBinary::GetName() const
{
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
