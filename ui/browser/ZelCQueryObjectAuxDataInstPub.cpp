#include "ui/browser/ZelCQueryObjectAuxDataInstPub.h"

#include "common/VyTranslations.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetDefAuxDataInstPub.h"
#include "ui/browser/ZelCQueryFieldBool.h"
#include "ui/browser/ZelCQueryFieldChoice.h"
#include "ui/browser/ZelCQueryFieldDate.h"
#include "ui/browser/ZelCQueryFieldInteger.h"
#include "ui/browser/ZelCQueryFieldString.h"

#include <utility>

namespace
{
/// The field for a server definition, by its type.
std::unique_ptr<ZelCQueryField> MakeInstPubField(int id, int type, std::wstring name, int listId)
{
    switch (type)
    {
    case 2:
    case 3:
    case 8:
        return std::make_unique<ZelCQueryFieldInteger>(id, std::move(name));
    case 4:
        return std::make_unique<ZelCQueryFieldDate>(id, std::move(name));
    case 5:
        return std::make_unique<ZelCQueryFieldBool>(id, std::move(name));
    case 7:
        return std::make_unique<ZelCQueryFieldChoice>(id, std::move(name), 14, listId);
    default:
        return std::make_unique<ZelCQueryFieldString>(id, std::move(name));
    }
}
} // namespace

ZelCQueryObjectAuxDataInstPub::ZelCQueryObjectAuxDataInstPub(std::wstring name, int ceId)
    : ZelCQueryObject(15), name_(std::move(name)), ceId_(ceId)
{
    SCGetDefAuxDataInstPub command;
    command.SetInstPubId(ceId);
    ZelServerCall call;
    if (!call.Execute(command))
        return;
    for (int i = 0; i < command.GetFieldCount(); ++i)
    {
        int id = 0;
        int type = 0;
        std::wstring fieldName;
        int listId = 0;
        command.GetField(i, id, type, fieldName, listId);
        AddField(MakeInstPubField(id, type, std::move(fieldName), listId));
    }
}

ZelCQueryObjectAuxDataInstPub::~ZelCQueryObjectAuxDataInstPub() = default;

std::wstring ZelCQueryObjectAuxDataInstPub::GetName() const
{
    return Translate(L"CE ") + name_;
}

int ZelCQueryObjectAuxDataInstPub::GetSubkey() const
{
    return ceId_;
}
