/*
 * Builds a catalogue from the auxiliary-data definitions the server returns for one CE. The call
 * is made in the constructor, and a failure leaves an object with a name and subkey but no fields.
 */
#include "ui/browser/ZelCQueryObjectAuxDataInstPub.h"

#include "common/VyTranslations.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetDefAuxDataInstPub.h"

#include <utility>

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
        // Declared inside the loop so that each row starts from zero and empty values, not from
        // those of the row before.
        int id = 0;
        int type = 0;
        std::wstring fieldName;
        int listId = 0;
        command.GetField(i, id, type, fieldName, listId);
        // Choices use list kind 14, and true makes server type 8 an integer field.
        AddField(MakeServerField(id, type, std::move(fieldName), listId, 14, true));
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
