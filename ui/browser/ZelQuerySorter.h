#pragma once
// Orders the user's queries by name for a combo box.

#include <string>
#include <vector>

/** Collects (name, query id) entries and sorts them by name, case-insensitively (towlower per
    character; a prefix sorts first). Equal names keep no defined order. */
class ZelQuerySorter
{
public:
    struct Entry
    {
        std::wstring name;
        int id = 0;
    };

    virtual ~ZelQuerySorter();

    void Add(const std::wstring& name, int id);
    void Sort();
    const std::vector<Entry>& GetEntries() const;

    static bool CompareNames(const Entry& a, const Entry& b);

private:
    std::vector<Entry> entries_;
};
