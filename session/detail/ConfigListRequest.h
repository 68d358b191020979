#pragma once
// The request and row steps shared by the loads of the configuration caches.

#include "session/ZelServerCall.h"

class vys__array;

namespace zel_config_detail {

/// Makes a server call and then the command (in that order: the answer lives in the call's
/// connection, so the command must be destroyed first), lets `prepare` set its parameters, runs it
/// with error reporting and, when the server answered without an error, hands the command to
/// `readRows` while its answer is alive. True on success.
template <typename Command, typename Prepare, typename ReadRows>
bool RunListRequest(Prepare&& prepare, ReadRows&& readRows)
{
    ZelServerCall call;
    Command command;
    prepare(command);
    if (!call.Execute(command, nullptr, true))
        return false;
    readRows(static_cast<const Command&>(command));
    return true;
}

/// Reads rows 0 to count - 1 with the command's row reader and hands each readable row to `store`;
/// a row the reader refuses (missing, not an array) is skipped.
template <typename View, typename Command, typename Owner, typename Store>
void ForEachRow(const Command& command, bool (Owner::*reader)(int, View&) const, int count, Store&& store)
{
    for (int i = 0; i < count; ++i) {
        View view(static_cast<vys__array*>(nullptr));
        if ((command.*reader)(i, view))
            store(static_cast<const View&>(view));
    }
}

/** Where the rows of a list answer stand. */
enum class Rows {
    InSlot0,  ///< a list in data slot 0 (GetResultCount0)
    TopLevel, ///< the response data itself (GetResponseRowCount)
};

/// Leaves the command's parameters as they are.
struct NoParameters
{
    template <typename Command>
    void operator()(Command&) const
    {}
};

/// Unless `loaded` is set: makes the command, lets `prepare` set its parameters, sends it and hands
/// every readable row of a successful answer to `store`; then sets `loaded`, also after a failure.
template <typename Command, typename Owner, typename View, typename Store, typename Prepare = NoParameters>
void LoadListOnce(bool& loaded, bool (Owner::*reader)(int, View&) const, Rows rows, Store&& store,
                  Prepare&& prepare = {})
{
    if (loaded)
        return;
    RunListRequest<Command>(prepare, [&](const Command& answer) {
        const int count = rows == Rows::TopLevel ? answer.GetResponseRowCount() : answer.GetResultCount0();
        ForEachRow(answer, reader, count, store);
    });
    loaded = true;
}

} // namespace zel_config_detail
