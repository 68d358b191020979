#pragma once
// The searchable fields of one kind of server object.

#include "ui/browser/ZelCQueryField.h"

#include <vector>
#include <map>
#include <memory>
#include <string>

/**
    A query object catalogue: the fields (by id) of one object kind, filed in the query object
    manager under (kind, subkey). Owns its fields; built once and only read afterwards, so any
    thread may read it. Fields stay valid as long as the catalogue, that is to the end of the
    process.
*/
class ZelCQueryObject
{
public:
    /// One row of a fixed field table: kind 's' string, 'i' integer, 'k' key (extra = key group),
    /// 'c' choice (extra = list kind, list id 0), 'b' boolean, 'd' date.
    struct FixedField
    {
        int id;
        const wchar_t* label;
        char kind;
        int extra;
    };

    explicit ZelCQueryObject(int kind);
    virtual ~ZelCQueryObject();

    ZelCQueryObject(const ZelCQueryObject&) = delete;
    ZelCQueryObject& operator=(const ZelCQueryObject&) = delete;

    /// The display name; the base answers an empty text.
    virtual std::wstring GetName() const;
    /// The subkey it is filed under; the base answers 0.
    virtual int GetSubkey() const;

    int GetKind() const;
    /// Files the field under its id, replacing a field already there.
    void AddField(std::unique_ptr<ZelCQueryField> field);
    /// Null when there is no field with the id.
    const ZelCQueryField* FindField(int id) const;
    const std::map<int, std::unique_ptr<ZelCQueryField>>& GetFields() const;

protected:
    /// Adds the rows in order, each label translated now.
    void AddFixedFields(const std::vector<FixedField>& rows);
    /// A field defined on the server (auxiliary data), by the server's type: 2, 3 (and 8 when
    /// `eightIsInteger`) integer, 4 date, 5 boolean, 7 choice of `choiceListKind` over `listId`,
    /// anything else string. The name stays untranslated.
    static std::unique_ptr<ZelCQueryField> MakeServerField(int id, int type, std::wstring name, int listId,
                                                           int choiceListKind, bool eightIsInteger);

private:
    int kind_;
    std::map<int, std::unique_ptr<ZelCQueryField>> fields_;
};
