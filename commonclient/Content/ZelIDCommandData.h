#pragma once
// Base of the data a host command leaves for the work that follows it.

#include <cstdint>

/**
    Data that a command stores in its document's command-data manager under a number, picked up
    after the command by the handler of its lazy notification. The state tells which delivery came
    last: 0 when created, then 1 done, 2 undone, 3 redone. Not copyable.
*/
class ZelIDCommandData
{
public:
    ZelIDCommandData() = default;
    virtual ~ZelIDCommandData() = default;
    ZelIDCommandData(const ZelIDCommandData&) = delete;
    ZelIDCommandData& operator=(const ZelIDCommandData&) = delete;

    std::int32_t GetState() const { return state_; }
    void SetState(std::int32_t state) { state_ = state; }

private:
    std::int32_t state_ = 0;
};
