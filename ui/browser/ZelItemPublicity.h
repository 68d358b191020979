#pragma once
// The item of kind 9: an advertisement.

#include <string>
#include <vector>

#include "ui/browser/ZelItem.h"

/**
    Filled from a server row of kind 9 (element 1 the id, 14 the observations, 15 the configuration
    unit, 10 the custom-field rows); an advertisement has no name. The element of every other field
    is given beside it.
*/
class ZelItemPublicity final : public ZelItem
{
public:
    /** One custom field, from a row: 0 id, 1 name, 2 value, 3 type. */
    struct Field
    {
        std::wstring name;
        int id = 0;
        int type = 0;
        std::wstring value;

        /**
            This value against the other's: -1, 0 or 1; 0 when the types differ. Types 1 and 6 are
            texts in natural order ignoring case; 2, 5 and 8 integers in the "C" locale (this value
            unreadable: 0; only the other unreadable: the sign of this value); 3 reals, the
            difference truncated toward zero first; 4 dates "%Y%m%d" in local time (unreadable:
            time 0); any other type 0. Differences are taken in 64 bits.
        */
        int Compare(const Field& other) const;
    };

    struct Data
    {
        std::wstring codeText;                              // 4
        int horizontalUnit = 0;                             // 5
        int width = 0;                                      // 6
        int verticalUnit = 0;                               // 7
        int height = 0;                                     // 8
        std::wstring file;                                  // 9
        int folio = 0;                                      // 11
        int colour = 0;                                     // 12
        int oddEven = 0;                                    // 13: 0 none, 1 odd, 2 even
        std::vector<Field> fields;                          // 10, in row order
    };

    explicit ZelItemPublicity(const SOBase& object);

    int GetCEId() const override { return ceId_; }
    const Data& GetData() const { return data_; }
    int GetOddEven() const { return data_.oddEven; }
    // Copies the first custom field with the id into `out`; false when there is none.
    bool GetField(int id, Field& out) const;
    // The value text of the first custom field with the definition id; empty when there is none.
    std::wstring GetAuxValue(int definitionId) const;

private:
    ~ZelItemPublicity() override;
    void Fill(const vys__array& row) override;

    Data data_;
    int ceId_ = 0;
};
