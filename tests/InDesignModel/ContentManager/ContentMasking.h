#pragma once
// Content files as two writes of one content are compared: whole, with only the values a merge or
// a load makes anew masked.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

namespace content_round_trip
{

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/**
    The content as it is compared between two writes: equal everywhere but where a write names
    something the merge or load made anew. New GUIDs (preview names) read "GUID"; new text-flow ids
    of text cells "F"; the local path a picture was placed from "S"; the UIDs of host objects (text
    frames, inline objects, tables, frames) are numbered in order of appearance, so that what names
    one object still names one object.
*/
inline std::string Masked(std::string text)
{
    static const std::regex guid("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
    text = std::regex_replace(text, guid, "GUID");
    std::map<std::string, std::string> uids;
    static const std::regex objects[] = {
        std::regex(R"((<\?TEXTIN(?:BOX|FRAME) )(\d+))"),
        std::regex(R"((<\?OBJECTREPLACEMENTCHAR -?\d+_)(\d+))"),
        std::regex(R"(( (?:INDDinlineUID|inlineid|boxid|itemid|uid)=")(\d+))"),
        std::regex(R"(( (?:tableref|inlineref)="-?\d+_)(\d+))"),
        std::regex(R"((<\?TABLE o(?:n|ff):)(\d+))"),
        std::regex(R"((<\?TABLE on:[^?]*_)(\d+))"),
        std::regex(R"((<(?:IMAGEBOX|TEXTBOX|TABLE)\b[^>]* id=")(\d+))"),
    };
    for (const std::regex& pattern : objects) {
        std::string out;
        std::size_t last = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
            const auto [at, added] = uids.try_emplace((*it)[2].str(), "U" + std::to_string(uids.size() + 1));
            out += text.substr(last, static_cast<std::size_t>(it->position(2)) - last) + at->second;
            last = static_cast<std::size_t>(it->position(2) + it->length(2));
        }
        text = out + text.substr(last);
    }
    text = std::regex_replace(text, std::regex(R"((<\?TABLECELL on:\d+:\d+:\d+:\d+:)\d+)"), "$1F");
    text = std::regex_replace(text, std::regex(R"((<CELLTEXTFLOW\b[^>]* id=")[1-9]\d*)"), "$1F");
    text = std::regex_replace(text, std::regex(R"(( LastTextFlowId=")\d+)"), "$1F");
    text = std::regex_replace(text, std::regex(R"(( (?:src|PATH)=")[^"]+)"), "$1S");
    return text;
}

/** One mark or element per line, so that a failing comparison shows where the two differ. */
inline std::string Lined(const std::string& text)
{
    return std::regex_replace(text, std::regex(R"(<(\?|[A-Za-z]))"), "\n<$1");
}

} // namespace content_round_trip
