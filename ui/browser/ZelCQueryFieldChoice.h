#pragma once
// A query field whose values come from a server list.

#include "ui/browser/ZelCQueryField.h"

/**
    A query field of type code 2. Its list kind (0 to 18) names the configuration list its choices
    come from; the list id names an auxiliary-data value list (list kinds 14 and 15, else 0). The
    choices are read from the configuration caches at each call, never kept here; a call may block
    while a cache loads its list. Unknown list kinds (and 2, 4, 6) give no choices.
*/
class ZelCQueryFieldChoice : public ZelCQueryField
{
public:
    ZelCQueryFieldChoice(int id, std::wstring label, int listKind, int listId);
    ~ZelCQueryFieldChoice() override;

    void GetChoices(std::map<int, std::wstring>& choices) const override;

    int GetListKind() const;
    int GetListId() const;

private:
    int listId_;
    int listKind_;
};
