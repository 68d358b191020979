#pragma once
// Identity of a frame across documents and versions: its stored EI id and its box id.

#include <cstdint>

/**
    The pair (EI id as stored in the frame, box id). Box ids are unique within a document; the EI id
    is the one that was current when the frame was made, translated by the document's per-EI map.
    Keys order by EI id, then by box id, which is the order of maps keyed by them.
*/
class KelBoxKey
{
public:
    KelBoxKey(std::int32_t eiId, std::int32_t boxId) : eiId_(eiId), boxId_(boxId) {}
    KelBoxKey(const KelBoxKey&) = default;
    KelBoxKey& operator=(const KelBoxKey&) = default;
    virtual ~KelBoxKey() = default;

    std::int32_t GetEiId() const { return eiId_; }
    std::int32_t GetBoxId() const { return boxId_; }

    bool operator<(const KelBoxKey& other) const;
    bool operator==(const KelBoxKey& other) const { return eiId_ == other.eiId_ && boxId_ == other.boxId_; }

private:
    std::int32_t eiId_;
    std::int32_t boxId_;
};
