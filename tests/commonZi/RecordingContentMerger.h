#pragma once
// A content merger for tests: records what the document merge hands it.

#include "commonZi/IZelContentMerger.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What the merger was given, in the order of the calls' kinds.
struct ContentMergerCalls {
    std::set<int> eiIds;
    std::map<std::int32_t, std::int32_t> adjustments;
    bool flag = false;
    std::wstring text;
    std::vector<std::wstring> paths;
};

/** Records every call into `calls`; MakeMerge also runs the test's own step inside the merge, whose
    answer (true without a step) is the merge's. */
class RecordingContentMerger final : public IZelContentMerger
{
public:
    using MergeStep = std::function<bool(const std::wstring& path)>;

    explicit RecordingContentMerger(ContentMergerCalls& calls, MergeStep step = {})
        : calls_(calls), step_(std::move(step))
    {
    }
    void SetEiIds(const std::set<int>& eiIds) override { calls_.eiIds = eiIds; }
    void SetEiAdjustments(const std::map<std::int32_t, std::int32_t>& adjustments) override
    {
        calls_.adjustments = adjustments;
    }
    void SetMergeOptions(bool flag, const std::wstring& text) override
    {
        calls_.flag = flag;
        calls_.text = text;
    }
    bool MakeMerge(const std::wstring& path) override
    {
        calls_.paths.push_back(path);
        return step_ ? step_(path) : true;
    }

private:
    ContentMergerCalls& calls_;
    MergeStep step_;
};
