/*
 * Sends undo requests for fetched documents and keeps those without an answer in a list for a
 * later attempt. SendOrKeep fills the list and SendKept empties it, both through the static Send,
 * which touches no shared state of the class. One mutex guards the list and is not held during a
 * server call; the other lets a single SendKept run at a time and is taken first.
 */
#include "commonZi/ContentManager/ZelPendingGiveBacks.h"

#include "common/VyModuleState.h"

#include <utility>

#include "common/VyLogger.h"
#include "session/ZelClientConfig.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCUndoGetDocuments.h"

ZelPendingGiveBacks& ZelPendingGiveBacks::GetInstance()
{
    // The constructor is private, so the holder gets a lambda written here, inside a member, to
    // create the object.
    static VyModuleInstance<ZelPendingGiveBacks> instance([] { return new ZelPendingGiveBacks(); });
    return instance.Get();
}

ZelPendingGiveBacks::Outcome ZelPendingGiveBacks::Send(const GiveBack& giveBack, int& code, std::wstring& text) noexcept
{
    code = 0;
    text.clear();
    try {
        SCUndoGetDocuments command;
        for (const int id : giveBack.eiIds)
            command.AddIntParam0(id);
        // A flag that is not set leaves its slot alone, which is different from sending false.
        if (giveBack.contentCheckedOut)
            command.SetBoolParam1(*giveBack.contentCheckedOut);
        if (giveBack.layoutCheckedOut)
            command.SetBoolParam2(*giveBack.layoutCheckedOut);
        command.SetIntParam3(ZelLoginData::GetInstance().GetClientType());
        command.SetNonOwnedTransaction(giveBack.nonOwnedTransaction);
        if (giveBack.transactionId != 0)
            command.SetTransaction2(giveBack.transactionId);
        for (const int id : giveBack.forwardedIds)
            command.AddIntParam4(id);
        ZelServerCall call;
        if (call.Execute(command, nullptr, false))
            return Outcome::Answered;
        // Execute failing has two meanings: an error code other than 0 came from the server and is
        // a refusal, while code 0 means that no answer arrived.
        code = command.GetErrorCode();
        if (code != 0) {
            text = command.GetErrorText();
            return Outcome::Refused;
        }
        text = command.GetCallFailure();
    } catch (...) {
        // An exception also ends as Unanswered, so SendOrKeep can keep the request.
        text = L"the give-back could not be sent";
    }
    return Outcome::Unanswered;
}

ZelPendingGiveBacks::Outcome ZelPendingGiveBacks::SendOrKeep(const GiveBack& giveBack, int& code,
                                                             std::wstring& text) noexcept
{
    const Outcome outcome = Send(giveBack, code, text);
    if (outcome == Outcome::Unanswered && ZelClientConfig::GetInstance().GetEngineMode()) {
        try {
            // The lock covers the list alone and ends before the logging. The caller gets
            // Unanswered whether or not the request was kept.
            const std::lock_guard<std::mutex> lock(mutex_);
            kept_.push_back(giveBack);
        } catch (...) {
        }
        VyLogger::GetInstance().Log(VyLogLevel::kWarn,
                                    "a give-back of fetched documents got no answer; it is sent again once the "
                                    "server is back");
    }
    return outcome;
}

void ZelPendingGiveBacks::SendKept() noexcept
{
    try {
        const std::lock_guard<std::mutex> sending(sending_);
        std::vector<GiveBack> toSend;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // Taking the whole list out frees the mutex for the slow calls below, so SendOrKeep
            // can add to the list meanwhile.
            toSend.swap(kept_);
        }
        if (toSend.empty())
            return;
        std::vector<GiveBack> unanswered;
        std::size_t answered = 0;
        for (GiveBack& giveBack : toSend) {
            int code = 0;
            std::wstring text;
            switch (Send(giveBack, code, text)) {
            case Outcome::Answered:
                ++answered;
                break;
            // A refusal is an answer too, so the request is dropped here and not tried again.
            case Outcome::Refused:
                VyLogger::GetInstance().Log(VyLogLevel::kWarn, "a give-back sent again was refused by the server");
                break;
            case Outcome::Unanswered:
                unanswered.push_back(std::move(giveBack));
                break;
            }
        }
        if (answered > 0)
            VyLogger::GetInstance().Log(VyLogLevel::kInfo, "give-backs sent again and answered: " + std::to_string(answered));
        const std::lock_guard<std::mutex> lock(mutex_);
        // What is still unanswered goes in front of requests kept during the sending. With A, B
        // and C taken out, A answered and D added meanwhile, the list becomes B, C, D.
        kept_.insert(kept_.begin(), std::make_move_iterator(unanswered.begin()), std::make_move_iterator(unanswered.end()));
    } catch (...) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "the kept give-backs could not be sent again");
    }
}

// Requests that SendKept has taken out and is just sending are not counted.
std::size_t ZelPendingGiveBacks::KeptCount() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return kept_.size();
}
