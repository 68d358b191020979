#pragma once
// The item of kind 12: a task.

#include <string>

#include "ui/browser/ZelItem.h"

/**
    Filled from a server row of kind 12 (element 1 the id, 7 the name, 2 the observations); the
    element of every other field is given beside it.
*/
class ZelItemTask final : public ZelItem
{
public:
    struct Data
    {
        int receptorId = 0;                                 // 4
        int altReceptorId = 0;                              // 5
        int assignerId = 0;                                 // 6
        std::string wantedInitialDate;                      // 9
        std::string wantedFinalDate;                        // 10
        std::string initialDate;                            // 11
        std::string finalDate;                              // 12
        std::string assignationDate;                        // 19
        std::string receptionDate;                          // 20
        std::string receptionConfirmationDate;              // 21
        std::string acceptanceDate;                         // 22: acceptance or rejection
        std::wstring altReceptorName;                       // 16
        std::wstring assignerName;                          // 17
        std::wstring receptorName;                          // 18
        int realizationPercent = 0;                         // 13
        int sortKey1 = 0;                                   // 14
        int sortKey2 = 0;                                   // 15
        std::wstring nameExtension;                         // 23
        int generatorId = 0;                                // 24
        int obsolete = 0;                                   // 25
        int acceptance = 0;                                 // 26: -1 pending, 0 rejected, 1 accepted
        int orderValue = 0;                                 // 28
        std::wstring identityCode;                          // 29
    };

    explicit ZelItemTask(const SOBase& object);

    const Data& GetData() const { return data_; }
    // The assigner name when the assigner id is not 0, else empty.
    std::wstring GetAssignerName() const;
    // The receptor name when its id is not 0, else the alternative receptor name when that id is
    // not 0, else empty.
    std::wstring GetReceptorName() const;

private:
    ~ZelItemTask() override;
    void Fill(const vys__array& row) override;

    Data data_;
};
