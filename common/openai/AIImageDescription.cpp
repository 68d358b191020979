/*
 * Turns an image and a caption into a JSON request for an AI service, driven by a setup text
 * fetched from the server. Setup checks that text, finds three nodes in its request template by
 * path and keeps pointers to them. DescribeImage needs a completed Setup: it overwrites those
 * nodes in place and passes the template to APICall. The original prompt is kept apart in
 * textTemplate_, because its node in the template is overwritten by each description.
 */
#include "common/openai/AIImageDescription.h"

#include "common/VyModuleState.h"

#include <exception>

#include "common/VyAIException.h"
#include "common/VyConversions.h"
#include "common/VyTextUtils.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetAISetup.h"

namespace
{

// The member's text; empty when it is missing or not text.
std::string MemberText(const nlohmann::json& object, const char* name)
{
    const auto member = object.find(name);
    if (member == object.end() || !member->is_string())
        return {};
    return member->get<std::string>();
}

// True when node is root or lies anywhere below it.
bool Contains(const nlohmann::json& root, const nlohmann::json* node)
{
    if (&root == node)
        return true;
    if (!root.is_structured())
        return false;
    for (const nlohmann::json& child : root)
        if (Contains(child, node))
            return true;
    return false;
}

// Also true when both are the same node, so two paths leading to one place are rejected. "a" and
// "a.b" overlap, "a.b" and "a.c" do not.
bool Overlap(const nlohmann::json* a, const nlohmann::json* b)
{
    return Contains(*a, b) || Contains(*b, a);
}

nlohmann::json* Member(nlohmann::json* node, const std::string& name)
{
    if (!node->is_object())
        return nullptr;
    const auto member = node->find(name);
    return member == node->end() ? nullptr : &*member;
}

nlohmann::json* Element(nlohmann::json* node, const std::string& indexText)
{
    int index = 0;
    try {
        index = ParseIntForLocale(indexText, "C");
    } catch (const std::exception&) {
        // An index that is not a number fails the path like one out of range.
        return nullptr;
    }
    if (!node->is_array() || index < 0 || static_cast<std::size_t>(index) >= node->size())
        return nullptr;
    return &(*node)[static_cast<std::size_t>(index)];
}

std::string TextOf(const nlohmann::json& value)
{
    // A prompt that is not a string is used as its JSON text: the array [1,2] becomes "[1,2]".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

AIImageDescription& AIImageDescription::GetInstance()
{
    // A throwing constructor makes nothing, so the next call tries again.
    static VyModuleInstance<AIImageDescription> instance([] { return new AIImageDescription(FromServer{}); });
    return instance.Get();
}

// A failed server call or an empty setup text returns without an exception and without running
// Setup; a malformed text throws out of the constructor.
AIImageDescription::AIImageDescription(FromServer)
{
    std::string setupText;
    {
        ZelServerCall call;
        SCGetAISetup command;
        command.SetIntParam0(1);
        if (!call.Execute(command, nullptr, false))
            return;
        // The copy outlives the call and the command, which both end with this block.
        setupText = command.GetResultCString0();
    }
    if (!setupText.empty())
        Setup(setupText);
}

bool AIImageDescription::Setup(const std::string& setupText)
{
    nlohmann::json setup;
    try {
        setup = nlohmann::json::parse(setupText);
    } catch (const nlohmann::json::exception& error) {
        ThrowAIException(VyAIException(error.what()));
    }
    if (!setup.is_object())
        ThrowAIException(VyAIException("API key is not valid"));
    std::string apiKey = MemberText(setup, "apiKey");
    if (apiKey.empty())
        ThrowAIException(VyAIException("API key is not valid"));
    std::string url = MemberText(setup, "url");
    if (url.empty() || !IsEndpointAllowed(url))
        ThrowAIException(VyAIException("url is not valid"));
    const auto call = setup.find("call");
    if (call == setup.end() || call->is_null())
        ThrowAIException(VyAIException("invalid call"));
    // Nodes live in the template's heap storage, so they stay valid when it moves into the member.
    nlohmann::json requestTemplate = *call;
    nlohmann::json* imageNode = FindJsonNode(requestTemplate, MemberText(setup, "imageValue"));
    if (imageNode == nullptr)
        ThrowAIException(VyAIException("imageValue is not valid"));
    // A node inside another would be destroyed when the outer one is assigned.
    nlohmann::json* textNode = FindJsonNode(requestTemplate, MemberText(setup, "textValue"));
    if (textNode == nullptr || Overlap(textNode, imageNode))
        ThrowAIException(VyAIException("mTextValue is not valid"));
    nlohmann::json* highResNode = FindJsonNode(requestTemplate, MemberText(setup, "highResValue"));
    if (highResNode == nullptr || Overlap(highResNode, imageNode) || Overlap(highResNode, textNode))
        ThrowAIException(VyAIException("mHighResValue is not valid"));

    // Members change only from here on, after all checks have passed, so a rejected setup leaves
    // an earlier configuration as it was.
    textTemplate_ = *textNode;
    requestTemplate_ = std::move(requestTemplate);
    apiKey_ = std::move(apiKey);
    url_ = std::move(url);
    imageNode_ = imageNode;
    textNode_ = textNode;
    highResNode_ = highResNode;
    configured_ = true;
    return true;
}

// Walks the path one character at a time and steps down whenever a name or index is complete; a
// step that finds nothing ends in null, and nothing is created. For "a[0].b", "[" steps into a,
// "]" into its first element, and the end of the path into b. A second index needs a dot:
// "a[0].[1]" is accepted, "a[0][1]" is not.
nlohmann::json* AIImageDescription::FindJsonNode(nlohmann::json& root, const std::string& path)
{
    // The root itself is never returned: it is the caller's local object, so a pointer to it would
    // not survive the move into the member.
    if (path.empty())
        return nullptr;
    nlohmann::json* node = &root;
    std::string collected;
    bool inIndex = false;
    bool afterIndex = false;    // just read "]": only "." or the end may follow
    bool indexMayFollow = false; // just read "]" ".": "[" continues with another index
    for (const char c : path) {
        if (afterIndex) {
            if (c != '.')
                return nullptr;
            afterIndex = false;
            indexMayFollow = true;
            continue;
        }
        if (c == ']') {
            if (!inIndex || (node = Element(node, collected)) == nullptr)
                return nullptr;
            collected.clear();
            inIndex = false;
            afterIndex = true;
            continue;
        }
        if (inIndex) {
            if (c == '.' || c == '[')
                return nullptr;
            collected += c;
            continue;
        }
        if (c == '.' || c == '[') {
            // After "]." no name has been collected, so "[" must index the current node instead of
            // looking up a member with an empty name.
            const bool continuesIndex = indexMayFollow && c == '[' && collected.empty();
            if (!continuesIndex && (node = Member(node, collected)) == nullptr)
                return nullptr;
            collected.clear();
            inIndex = c == '[';
            indexMayFollow = false;
            continue;
        }
        collected += c;
        indexMayFollow = false;
    }
    if (inIndex)
        return nullptr;
    if (afterIndex)
        return node;
    return Member(node, collected);
}

// The order of the sides does not matter, but both must be above zero because they are divisors.
// For 612 by 792 in high resolution, 612 * 2048 / 792 is about 1582, above 768, so the result is
// 55296 / 612, about 90.4. For 200 by 1000 the test gives 409.6 and the result is 147456 / 1000,
// about 147.5. At exactly 768 both formulas agree, so the result does not jump.
double AIImageDescription::GetExportResolution(double width, double height, bool highResolution)
{
    const double longSide = width > height ? width : height;
    const double shortSide = width > height ? height : width;
    if (!highResolution)
        return 36864.0 / longSide;
    if (shortSide * 2048.0 / longSide > 768.0)
        return 55296.0 / shortSide;
    return 147456.0 / longSide;
}

// "Describe<opt> {caption}</opt>." gives "Describe Cat." for the caption "Cat" and "Describe." for
// an empty one. Sections are resolved before the caption goes in, so tags inside a caption stay
// plain text.
std::string AIImageDescription::ApplyTextTemplate(std::string text, const std::string& caption)
{
    static const std::string open = "<opt>";
    static const std::string close = "</opt>";
    for (std::size_t start; text.size() >= open.size() && (start = text.find(open)) != std::string::npos;) {
        const std::size_t end = text.find(close, start + open.size());
        // An opening tag without a closing one stays in the text; going on would find the same tag
        // forever.
        if (end == std::string::npos)
            break;
        if (caption.empty()) {
            text.erase(start, end + close.size() - start);
        } else {
            // The closing tag goes first, since erasing the opening one would shift end.
            text.erase(end, close.size());
            text.erase(start, open.size());
        }
    }
    static const std::string marker = "{caption}";
    // The search resumes behind the inserted caption, so a caption that itself contains
    // "{caption}" is not expanded again without end.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + caption.size()))
        text.replace(at, marker.size(), caption);
    return text;
}

std::string AIImageDescription::DescribeImage(const std::vector<std::uint8_t>& jpeg, const std::string& caption,
                                              bool highResolution)
{
    // Must come before the node pointers are used, as Setup sets them just before configured_.
    if (!configured_)
        ThrowAIException(VyAIException("AI image descriptions are not configured"));
    *imageNode_ = "data:image/jpeg;base64," + Base64Encode(jpeg);
    *highResNode_ = highResolution ? "high" : "low";
    *textNode_ = ApplyTextTemplate(TextOf(textTemplate_), caption);
    return APICall(requestTemplate_, url_, apiKey_);
}
