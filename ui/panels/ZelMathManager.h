#pragma once
// The link between the layout selection and the outside formula panel.

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

#include "commonZi/KelPageItem.h"
#include "host/events/IHtmlExtensionEvents.h"

namespace hs {
class IPMUnknown;
}
class ZelFormulaDownload;

/**
    Sends the formula panel (an HTML extension of the host, reached through the host's HTML-panel
    event service) the MathML of the selected formula frame at every selection change, and places
    the formula the panel sends back on OK: the MathML is stored in the frame, rendered as EPS by the
    formula image service (a form POST with "format" and "mml" to the address of the user's server
    preferences) and the image placed in the frame. The main thread waits for the download at most
    HOST.IOTimeout seconds, also for a service that never answers (ZelFormulaDownload); a body larger
    than HOST.MaxResponseBytes is cancelled. One process-wide instance (GetInstance). Main thread
    only. Not copyable.
*/
class ZelMathManager : public hs::HtmlExtensionEventListener
{
public:
    static ZelMathManager& GetInstance();
    ~ZelMathManager() override;

    ZelMathManager(const ZelMathManager&) = delete;
    ZelMathManager& operator=(const ZelMathManager&) = delete;

    /** Drops any download, listens for the panel's OK, takes the referer from the login data and
        sends the panel the init event. */
    void Start();
    /** Drops any download and stops listening. */
    void Stop();
    /** Connects Start and Stop to the orders' StartMathManager and StopMathManager hooks;
        Unregister disconnects them. Called at the UI plug-in's load and unload; a second Register
        does nothing. */
    static void RegisterOrderHooks();
    static void UnregisterOrderHooks();
    /** The selection observer's report (the front document's abstract selection, or null): exactly
        one graphic frame becomes the formula frame, and the panel gets its MathML (read-only when the
        frame is edit-locked; empty and read-only without a formula frame). */
    void OnSelectionChanged(hs::IPMUnknown* selection);
    /** Stores the MathML in the formula frame of the front document and places its EPS image;
        failures are shown in message boxes. Nothing without a front document or formula frame. */
    void PlaceFormula(const std::string& mathML);

    /** The formula panel's extension id and the event types. */
    static std::string GetExtensionId();
    static std::string GetInitEventType();
    static std::string GetMathSelectedEventType();
    static std::string GetReadOnlyMathSelectedEventType();
    static std::string GetOkClickedEventType();

    const KelPageItem& GetFormulaFrame() const { return formulaFrame_; }
    const std::string& GetReferer() const { return referer_; }

    // hs::HtmlExtensionEventListener: an OK of the formula panel places its formula.
    void OnEvent(const hs::HtmlExtensionEvent& event) override;

private:
    ZelMathManager();
    /** Sends the panel an event of the type with the data; nothing without the event service. */
    static void SendEvent(const std::string& type, const std::string& data);
    /** Downloads the image of the MathML into the file; false when it failed (file deleted). */
    bool DownloadImage(const std::string& mathML, const juce::File& target);
    void DropTask();

    std::string listenedType_;
    KelPageItem formulaFrame_;
    // The current download and its task, kept until the next placement or Stop.
    std::shared_ptr<ZelFormulaDownload> download_;
    std::string referer_;
    bool listening_ = false;
};
