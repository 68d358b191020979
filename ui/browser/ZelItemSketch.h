#pragma once
// The item of kind 18: a sketch, with its pages of modules.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/browser/ZelItem.h"

/**
    Filled from a server row of kind 18 (element 1 the id, 3 the name, 4 the owner's id, 5 the
    owner's name, 6 the page geometry rows that the module manager reads).
*/
class ZelItemSketch final : public ZelItem
{
public:
    /** The module pairs of the sketch's pages, rebuilt on every fill. */
    class ModuleManager
    {
    public:
        /** One page: its number and its module pairs, sorted by second value, then first. */
        class ModulePage
        {
        public:
            explicit ModulePage(int pageNumber);
            virtual ~ModulePage();

            // Appends the pair and sorts the list again.
            void AddModule(int first, int second);

            int GetPageNumber() const { return pageNumber_; }
            const std::vector<std::pair<int, int>>& GetModules() const { return modules_; }

        private:
            int pageNumber_;
            std::vector<std::pair<int, int>> modules_;
        };

        virtual ~ModuleManager();

        /**
            Drops every page, then reads each row of element 6 of the sketch's row (0 the page
            number, 1 and 2 two integer lists; element j of each makes pair j, up to the shorter
            list) and adds each pair to the page of that number, made on its first appearance.
        */
        void Load(const vys__array& sketchRow);

        const std::vector<std::unique_ptr<ModulePage>>& GetPages() const { return pages_; }

    private:
        std::vector<std::unique_ptr<ModulePage>> pages_;
    };

    explicit ZelItemSketch(const SOBase& object);

    int GetOwnerId() const { return ownerId_; }
    const std::wstring& GetOwnerName() const { return ownerName_; }
    const ModuleManager& GetModuleManager() const { return modules_; }

private:
    ~ZelItemSketch() override;
    void Fill(const vys__array& row) override;

    int ownerId_ = 0;
    std::wstring ownerName_;
    ModuleManager modules_;
};
