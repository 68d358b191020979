#pragma once
// The item of kind 5: a page.

#include <set>
#include <string>

#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemRef.h"

/**
    Filled from a server row of kind 5 (element 1 the id, 2 the observations, 37 the auxiliary data,
    38 the channels, 12 the configuration unit, 32 the nested parent object); the element of every
    other field is given beside it.
    The parent link holds one reference, rebuilt on every fill without refreshing a cached
    parent.
*/
class ZelItemPage final : public ZelItem
{
public:
    struct Data
    {
        int systemPageNumber = 0;                           // 16: the name, as decimal text
        int inkCount = 0;                                   // 17: 1 black and white, 4 colour
        int documentId = 0;                                 // 7
        int documentVersion = 0;                            // 8
        int documentPageNumber = 0;                         // 19
        int columns = 0;                                    // 22
        int rows = 0;                                       // 23
        int templateId = 0;                                 // 20
        double horizontalGutter = 0.0;                      // 24: sent in thousandths
        double verticalGutter = 0.0;                        // 25: sent in thousandths
        int stageId = 0;                                    // 3
        int stageColour = 0;                                // 31: 0xRRGGBB; 0 from the server is white
        std::string lastCheckinDate;                        // 13
        int listPrivilegeGroupId = 0;                       // 5
        int sheetPrivilegeGroupId = 0;                      // 11
        std::wstring pubInstanceName;                       // 26
        std::wstring listedDocumentName;                    // 27
        std::wstring layoutCheckedOutBy;                    // 28
        std::wstring contentCheckedOutBy;                   // 34
        std::wstring folio;                                 // 29
        std::wstring templateName;                          // 21
        std::wstring sheetDocumentName;                     // 44
        int hostPageNumber = 0;                             // 35
        int pdfValid = 0;                                   // 36
        std::set<int> objFuncIds;                           // 30
        int columnCode = 0;                                 // 42: where the document preview places the page
    };

    explicit ZelItemPage(const SOBase& object);

    int GetCEId() const override { return ceId_; }
    ZelItem* GetParent() const override { return parent_.Share(); }
    const Data& GetData() const { return data_; }
    // The parent's name; empty without a parent.
    std::wstring GetParentName() const;
    std::wstring GetDocumentVersionText() const;
    int GetDocumentPageNumber() const { return data_.documentPageNumber; }

private:
    ~ZelItemPage() override;
    void Fill(const vys__array& row) override;

    Data data_;
    int ceId_ = 0;
    ZelItemRef parent_;
};
