#pragma once
// Image captions from the AI chat-completion service that the content server's AI setup names.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/openai/OpenAI.h"

/**
    The process's image-caption client. Its settings come from the content server (command 316,
    once per process): the endpoint, the key, a complete request template ("call") and the paths,
    inside the template, of the three values a request fills in: the image as a data URL, "high" or
    "low", and the instruction text (built from the template's own text with its "<opt>" parts and
    "{caption}" markers).

    A path is a sequence of member names separated by ".", each name optionally followed by array
    indices in brackets: "messages[0].content[1].image_url.url". After "]" only "." or the end may
    follow. Nodes are looked up, never created.

    Each request overwrites the three values in the template. Requests come from one thread at a
    time. Not copyable.
*/
class AIImageDescription : public OpenAI
{
public:
    /**
        The process-wide instance, made on first use: it asks the server for the setup (silently)
        and applies it when the server answers with a non-empty text; otherwise the instance stays
        not configured. When the setup is refused the VyAIException propagates, no instance is kept
        and the next call tries again.
    */
    static AIImageDescription& GetInstance();

    bool IsConfigured() const { return configured_; }

    /**
        Reads the setup (a JSON object) and, when every check passes, configures the client. Throws
        VyAIException, in this order of checks: the parser's message; "API key is not valid" (empty
        or missing "apiKey"); "url is not valid" (empty, or neither https nor http to a loopback
        host); "invalid call" ("call" missing or null); "imageValue is not valid",
        "mTextValue is not valid", "mHighResValue is not valid" (path not found in the template, or
        a node inside another one). A refused setup leaves the previous configuration in place.
    */
    bool Setup(const std::string& setupText);

    /**
        The resolution in dots per inch at which to export a frame of width x height points before
        describing it: with high resolution the short side becomes 768 pixels unless that makes the
        long side pass 2048, which then becomes 2048; without, the long side becomes 512 pixels.
    */
    static double GetExportResolution(double width, double height, bool highResolution);

    /**
        Fills the template with the JPEG bytes, the resolution word and the text built for the
        caption (UTF-8, may be empty), posts it and returns the service's description. Throws
        VyAIException when not configured and as OpenAI::APICall does.
    */
    std::string DescribeImage(const std::vector<std::uint8_t>& jpeg, const std::string& caption, bool highResolution);

    /** The node at the path, or null when any step of the path does not exist. */
    static nlohmann::json* FindJsonNode(nlohmann::json& root, const std::string& path);

    /**
        The instruction text for a caption: each "<opt>" ... "</opt>" part is kept without its
        markers when the caption is not empty and dropped with them when it is; then every
        "{caption}" becomes the caption (inserted text is not searched again).
    */
    static std::string ApplyTextTemplate(std::string text, const std::string& caption);

    /** An unconfigured client; GetInstance is the program's way to obtain one. */
    AIImageDescription() = default;

private:
    struct FromServer
    {
    };
    explicit AIImageDescription(FromServer);

    bool configured_ = false;
    std::string apiKey_;
    std::string url_;
    nlohmann::json* imageNode_ = nullptr;
    nlohmann::json* textNode_ = nullptr;
    nlohmann::json* highResNode_ = nullptr;
    nlohmann::json requestTemplate_;
    nlohmann::json textTemplate_;
};
