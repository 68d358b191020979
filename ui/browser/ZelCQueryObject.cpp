/*
 * Holds the fields of one catalogue in a map by id and builds them from two sources. Derived
 * constructors pass a fixed table to AddFixedFields, or turn each server row into a field with
 * MakeServerField and file it with AddField. Both ways end in AddField, so a repeated id leaves
 * only the last field. Readers then use FindField or GetFields, which iterates by ascending id,
 * not in the order of adding.
 */
#include "ui/browser/ZelCQueryObject.h"

#include "common/VyTranslations.h"
#include "ui/browser/ZelCQueryFieldBool.h"
#include "ui/browser/ZelCQueryFieldChoice.h"
#include "ui/browser/ZelCQueryFieldDate.h"
#include "ui/browser/ZelCQueryFieldKey.h"
#include "ui/browser/ZelCQueryFieldString.h"

ZelCQueryObject::ZelCQueryObject(int kind) : kind_(kind) {}

ZelCQueryObject::~ZelCQueryObject() = default;

std::wstring ZelCQueryObject::GetName() const
{
    return {};
}

int ZelCQueryObject::GetSubkey() const
{
    return 0;
}

int ZelCQueryObject::GetKind() const
{
    return kind_;
}

void ZelCQueryObject::AddField(std::unique_ptr<ZelCQueryField> field)
{
    // A null pointer is ignored, so the map holds no null entries and a null from FindField means
    // that the id is absent.
    if (field)
    {
        // The id is read while field still owns the object; after the move below it is null.
        const int id = field->GetId();
        // Replacing an entry destroys the old field, so pointers to it from FindField become
        // invalid. Fields should be added only while the catalogue is being built.
        fields_[id] = std::move(field);
    }
}

const ZelCQueryField* ZelCQueryObject::FindField(int id) const
{
    const auto found = fields_.find(id);
    return found == fields_.end() ? nullptr : found->second.get();
}

const std::map<int, std::unique_ptr<ZelCQueryField>>& ZelCQueryObject::GetFields() const
{
    return fields_;
}

void ZelCQueryObject::AddFixedFields(const std::vector<FixedField>& rows)
{
    for (const FixedField& row : rows)
    {
        std::wstring label = Translate(row.label);
        // Only 'k' and 'c' rows read extra. For example {3, "Checked out by", 'c', 9} becomes a
        // choice field with id 3, list kind 9 and list id 0. Kind 's' has no case of its own and
        // takes the default, as would an unknown letter.
        switch (row.kind)
        {
        case 'k':
            AddField(std::make_unique<ZelCQueryFieldKey>(row.id, std::move(label), row.extra));
            break;
        case 'i':
            AddField(std::make_unique<ZelCQueryFieldInteger>(row.id, std::move(label)));
            break;
        case 'c':
            AddField(std::make_unique<ZelCQueryFieldChoice>(row.id, std::move(label), row.extra, 0));
            break;
        case 'b':
            AddField(std::make_unique<ZelCQueryFieldBool>(row.id, std::move(label)));
            break;
        case 'd':
            AddField(std::make_unique<ZelCQueryFieldDate>(row.id, std::move(label)));
            break;
        default:
            AddField(std::make_unique<ZelCQueryFieldString>(row.id, std::move(label)));
            break;
        }
    }
}

std::unique_ptr<ZelCQueryField> ZelCQueryObject::MakeServerField(int id, int type, std::wstring name, int listId,
                                                                 int choiceListKind, bool eightIsInteger)
{
    // The server's type codes differ from those GetType returns: server type 2 becomes 1
    // (integer), 5 becomes 3 (boolean) and 7 becomes 2 (choice). listId and choiceListKind are
    // used only for type 7.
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
        return std::make_unique<ZelCQueryFieldChoice>(id, std::move(name), choiceListKind, listId);
    case 8:
        if (eightIsInteger)
            return std::make_unique<ZelCQueryFieldInteger>(id, std::move(name));
        return std::make_unique<ZelCQueryFieldString>(id, std::move(name));
    default:
        return std::make_unique<ZelCQueryFieldString>(id, std::move(name));
    }
}
