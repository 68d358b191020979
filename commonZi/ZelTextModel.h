#pragma once
// Stable text-flow ids of a story and of its table cells.

#include "common/VySerializable.h"
#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"

#include <cstdint>
#include <map>

/**
    Hands out the text-flow id of a story (its text model) and of each of its table cells. Ids come
    from the document's counter (KelDocument's last text-flow id, which always holds the next id to
    give): they start at 1 and are never reused within a document. Once given, an id is kept in the
    story's record (TextModelData) and answered again. A stack object for one question; main thread
    only.
*/
class ZelTextModel
{
public:
    /**
        The story's record: its text-flow id and one per table cell, on the text model's blob
        (IVyDataPersist). Read by the constructor (a missing record reads as id 0 and no cells),
        stored by the destructor when modified. Not copyable.
    */
    class TextModelData final : public VySerializable
    {
    public:
        /** A table cell: the UID of the table model, its row and column, ordered in that
            sequence, each compared unsigned. */
        class GridAddressKey
        {
        public:
            GridAddressKey(std::uint32_t table, std::uint32_t row, std::uint32_t column)
                : table_(table), row_(row), column_(column)
            {
            }
            virtual ~GridAddressKey() = default;
            GridAddressKey(const GridAddressKey&) = default;
            GridAddressKey& operator=(const GridAddressKey&) = default;

            std::uint32_t GetTable() const { return table_; }
            std::uint32_t GetRow() const { return row_; }
            std::uint32_t GetColumn() const { return column_; }
            bool operator<(const GridAddressKey& other) const;

        private:
            std::uint32_t table_;
            std::uint32_t row_;
            std::uint32_t column_;
        };

        static constexpr std::int32_t kVersion = 1;

        explicit TextModelData(const hs::UIDRef& textModel);
        ~TextModelData() override;
        TextModelData(const TextModelData&) = delete;
        TextModelData& operator=(const TextModelData&) = delete;

        bool Write(VySerializer& out) const override;
        /** The entry count is taken as unsigned and entries are read one by one until it is
            reached or a read fails: what was read before a failure stays. */
        bool Read(VySerializer& in) override;

        std::int32_t GetStoryFlowId() const { return storyFlowId_; }
        void SetStoryFlowId(std::int32_t id);
        /** 0 when the cell has no entry. */
        std::int32_t GetCellFlowId(const GridAddressKey& key) const;
        void SetCellFlowId(const GridAddressKey& key, std::int32_t id);

    private:
        hs::UIDRef target_;
        bool modified_ = false;
        std::int32_t storyFlowId_ = 0;
        std::map<GridAddressKey, std::int32_t> cells_;
    };

    explicit ZelTextModel(const hs::UIDRef& textModel) : textModel_(textModel) {}
    virtual ~ZelTextModel() = default;

    /** The story's id, given and stored on first request. */
    std::int32_t GetStoryFlowId();
    /** The id of the cell (table-model UID, row, column), given and stored on first request. */
    std::int32_t GetCellFlowId(hs::UID table, std::int32_t row, std::int32_t column);
    /** The id itself when not 0; otherwise a new id from the document's counter, or 1 (nothing
        counted) when the text model's document is not valid. */
    std::int32_t EnsureFlowId(std::int32_t id);

private:
    hs::UIDRef textModel_;
};
