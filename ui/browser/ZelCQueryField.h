#pragma once
// A searchable attribute of a kind of server object.

#include <map>
#include <string>

/**
    A read-only descriptor of one searchable attribute: its id within its catalogue, its value type
    code (0 string, 1 integer, 2 choice, 3 boolean, 4 date; the same codes as a query definition's
    parameter types) and its label. Built once by its catalogue and never changed: any thread may
    read it. Holds no value.
*/
class ZelCQueryField
{
public:
    ZelCQueryField(int id, int type, std::wstring label);
    virtual ~ZelCQueryField();

    ZelCQueryField(const ZelCQueryField&) = delete;
    ZelCQueryField& operator=(const ZelCQueryField&) = delete;

    /// Adds the allowed values (value as stored → text shown); an existing key takes the new text.
    /// The base adds nothing.
    virtual void GetChoices(std::map<int, std::wstring>& choices) const;

    int GetId() const;
    int GetType() const;
    std::wstring GetName() const;

private:
    int id_;
    int type_;
    std::wstring label_;
};
