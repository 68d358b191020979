#pragma once
// The host's progress bars for long operations on the main thread.

#include <memory>
#include <string>

namespace hs
{
class RangeProgressBar;
class TaskProgressBar;
} // namespace hs

/**
    Drives at most one host task bar (a sequence of named tasks) and one host range bar (a counted
    range, labelled "(<position>/<end>) <title>"). Starting a task closes both bars, starting a
    range only the previous range. Calls that need a bar that is not shown do nothing. Texts go to
    the host as they are (callers translate them). The position counter survives the bars: a
    position set before StartRange shows in its first label. Main thread only, like the host's bars.
*/
class VyProgressManager
{
public:
    /** Closes both bars, then shows a task bar of the title and number of tasks. */
    static void StartTask(const std::wstring& title, int numberOfTasks, bool a, bool b);
    /** Closes the range bar, then shows one over from..to labelled with the counter and the title. */
    static void StartRange(const std::wstring& title, int from, int to);
    /** Records the position and relabels the range bar (when shown), moving it to the position. */
    static void SetPosition(int position);
    static void SetTaskStatus(const std::wstring& text);
    /** Advances the task bar by one task with an empty name. */
    static void AdvanceTask();
    static void SetTaskPosition(int position);
    static void EndRange();
    /** Closes both bars and ends the host's progress state. */
    static void EndAll();

    virtual ~VyProgressManager();

private:
    VyProgressManager();
    static VyProgressManager& Instance();
    std::wstring RangeLabel() const;

    int rangeEnd_ = 0;
    int position_ = 0;
    std::wstring rangeTitle_;
    std::unique_ptr<hs::TaskProgressBar> taskBar_;
    std::unique_ptr<hs::RangeProgressBar> rangeBar_;
};
