#pragma once
// Calls every listener of a juce::ListenerList.

#include <utility>

namespace zel::toolkit::detail
{
/** list.call(callback). GCC's -Wdangling-pointer misreads the list's iterator bookkeeping (the
    iterator unlinks itself before it goes out of scope), so the warning is off for this call. */
template <typename List, typename Callback>
void CallListeners(List& list, Callback&& callback)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wdangling-pointer"
    list.call(std::forward<Callback>(callback));
#pragma GCC diagnostic pop
}
} // namespace zel::toolkit::detail
