#pragma once
// A document interface for the content tree panel's tests: records each call, answers from a script.

#include "ui/panels/ZelContentDocumentImpl.h"

#include "common/VyXMLChConv.h"
#include "commonclient/Content/KelXMLContent.h"

#include <xercesc/dom/DOMElement.hpp>

#include <deque>
#include <string>
#include <vector>

/**
    Each call is recorded as one line: "UnassignSelection", "MarkContentUsed 6:5", "PlaceNode <name>
    nodeid=<id> tag=<tag> 6:5", "PlaceNodeContent <name> nodeid=<id> 6:5", "RelinkSelectionToEi 5 10",
    "AddSelectionToEi", "RemoveSelectionFromEi" (6:5 the content's type and object id, "-" for null).
    PlaceNode answers the scripted results in order, then true.
*/
class RecordingContentDocumentImpl : public ZelContentDocumentImpl
{
public:
    int UnassignSelection() override
    {
        calls.push_back("UnassignSelection");
        return 0;
    }
    void MarkContentUsed(KelXMLContent* content) override { calls.push_back("MarkContentUsed " + Content(content)); }
    bool PlaceNode(XERCES_CPP_NAMESPACE::DOMElement* node, const std::wstring& tagName, KelXMLContent* content) override
    {
        calls.push_back("PlaceNode " + Node(node) + " tag=" + Narrow(tagName) + " " + Content(content));
        if (placeNodeAnswers.empty())
            return true;
        const bool answer = placeNodeAnswers.front();
        placeNodeAnswers.pop_front();
        return answer;
    }
    void PlaceNodeContent(XERCES_CPP_NAMESPACE::DOMElement* node, KelXMLContent* content) override
    {
        calls.push_back("PlaceNodeContent " + Node(node) + " " + Content(content));
    }
    void RelinkSelectionToEi(int eiId, int mode) override
    {
        calls.push_back("RelinkSelectionToEi " + std::to_string(eiId) + " " + std::to_string(mode));
    }
    void AddSelectionToEi() override { calls.push_back("AddSelectionToEi"); }
    void RemoveSelectionFromEi() override { calls.push_back("RemoveSelectionFromEi"); }

    std::vector<std::string> calls;
    std::deque<bool> placeNodeAnswers;

private:
    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
    static std::string Content(const KelXMLContent* content)
    {
        return content == nullptr ? "-" : std::to_string(content->GetType()) + ":" + std::to_string(content->GetObjectId());
    }
    static std::string Node(const XERCES_CPP_NAMESPACE::DOMElement* node)
    {
        if (node == nullptr)
            return "-";
        return Narrow(VyXMLChConv(node->getTagName()).GetWideText()) + " nodeid="
               + Narrow(VyXMLChConv(node->getAttribute(u"nodeid")).GetWideText());
    }
};
