#pragma once
// What a hidden text's anchor leaves behind when text holding it is deleted, taken out or copied.

#include "host/base/UIDRef.h"
#include "host/framework/CPMUnknown.h"
#include "host/text/ITextModelMemento.h"

#include <memory>

namespace hs
{
class PasteData;
}
class IHidTxtModel;

/**
    ITextModelMemento of the hidden-text memento class (0xC1A48). It knows its hidden text only by
    the UIDRef in its boss's holder (0xC1A20). Not persistent: the host keeps it for undo and the
    clipboard. No operation lets an exception out: it is logged at ERROR and the operation
    answers 1 (or the neutral value).
*/
class HidTxtMemento final : public hs::CPMUnknown<hs::ITextModelMemento>
{
public:
    explicit HidTxtMemento(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::UID GetOwnedItemUID() const override;
    /** Removes the thread's text without keeping it and appends the hidden text's delete command. */
    hs::ErrorCode RemoveAndDelete(std::vector<hs::InterfacePtr<hs::ICommand>>& commands) override;
    /** Removes the thread's text, keeping it for Restore. */
    hs::ErrorCode RemoveKeeping() override;
    /** Copies the thread's text and marks the object to be copied on the first Transfer. */
    hs::ErrorCode Copy() override;
    /** Copies the object into the context's destination once (when copied), then moves the text. */
    hs::ErrorCode Transfer(hs::PasteDataXRefContext& context) override;
    /** Registers the object again and pastes the kept text back as its thread. */
    hs::ErrorCode Restore() override;

    /** Takes the thread's text out of the story (keeping it in the held text when asked). */
    hs::ErrorCode RemoveThreadText(hs::bool16 keep);
    /** A new, unprocessed delete command for the owned item; null when the host cannot make it. */
    hs::ICommand* CreateDeleteCommand() const;
    /** Copies the source object into the destination (database and story) through the hidden-text
        copy command; copy receives the new UID, kInvalidUID when nothing was copied. */
    hs::ErrorCode CopyObjectTo(hs::UID& copy, const hs::UIDRef& source, const hs::UIDRef& destination) const;
    void SetOwnedItemRef(const hs::UIDRef& item);
    hs::UIDRef GetOwnedItemRef() const;

private:
    hs::InterfacePtr<IHidTxtModel> QueryModel() const;
    hs::ErrorCode DoCopy();
    hs::ErrorCode DoTransfer(hs::PasteDataXRefContext& context);
    hs::ErrorCode DoRestore();

    hs::bool16 copyPending_ = hs::kFalse;
    std::shared_ptr<hs::PasteData> held_;
};
