#pragma once
// The allowed stage moves of one configuration unit.

#include <utility>
#include <vector>

/**
    The transition table of a configuration unit for pages or for editorial items: the unit's id and
    the allowed (from, to) stage moves in the server's order. A move from a stage to itself is always
    allowed, even by a table without pairs. A plain value, copied freely.
*/
class ZelValidNextStageData
{
public:
    /** One allowed move: from-stage id, to-stage id. */
    struct NextStage
    {
        int from = 0;
        int to = 0;
    };

    ZelValidNextStageData() = default;
    ZelValidNextStageData(int ceId, std::vector<NextStage> nextStages)
        : ceId_(ceId), nextStages_(std::move(nextStages))
    {}
    virtual ~ZelValidNextStageData() = default;

    int GetCEId() const { return ceId_; }
    const std::vector<NextStage>& GetNextStages() const { return nextStages_; }

    /// True when from equals to, or when the table holds that very move.
    bool IsValidTransition(const NextStage& move) const
    {
        if (move.from == move.to)
            return true;
        for (const NextStage& allowed : nextStages_) {
            if (allowed.from == move.from && allowed.to == move.to)
                return true;
        }
        return false;
    }

private:
    int ceId_ = 0;
    std::vector<NextStage> nextStages_;
};
