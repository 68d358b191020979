#pragma once
// The content tree panel over the fixture EI, with a recording document interface, scripted answers
// to its questions and the tag privilege granted or not.

#include "ContentViewFixture.h"
#include "RecordingContentDocumentImpl.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "common/VyXMLChConv.h"
#include "host/framework/CPMUnknown.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/panels/ContentView.h"
#include "ui/panels/ZelContentMainComp.h"
#include "ui/panels/ZelXMLTreeViewItem.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <memory>
#include <string>
#include <vector>

/** Grants the tag privilege (1085, no configuration unit, no scope) while `granted` is set. */
class ContentTagPrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit ContentTagPrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 scopeId) const override
    {
        return granted && privilegeId == 1085 && configUnitId == 0 && scopeId == 0;
    }

    bool granted = true;
};

/** The panel (400 x 600) with the document interface; Show puts a fixture item in its view. Helpers
    are public so that tables of gestures can use them. */
class ContentMainCompFixture : public ContentViewFixture
{
public:
    static constexpr int kCtrl = 2;
    static constexpr int kAlt = 4;

    void SetUp() override
    {
        ContentViewFixture::SetUp();
        privileges_ = InstallWorkspaceFake<ContentTagPrivileges>();
        ASSERT_NE(privileges_, nullptr);
        modal_ = std::make_unique<ScriptedModalService>();
        panel_ = std::make_unique<ZelContentMainComp>();
        panel_->setSize(400, 600);
        panel_->SetDocumentImpl(&document_);
    }

    void TearDown() override
    {
        panel_.reset();
        modal_.reset();
        ContentViewFixture::TearDown();
    }

    /** Shows an item of the kind and id 5 with the values at positions 34 (editable), 12 and 31. */
    void Show(int editable, int kind = kEiKind, int contentFlag = 1, int position31 = 0)
    {
        item_ = MakeItem(kind, kFixtureEiId, contentFlag, editable, position31);
        panel_->ItemSelected(item_.Get());
    }

    ContentView& View() { return panel_->GetContentView(); }

    /** The row of the node id, every row opened first; fails the test without one. */
    ZelXMLTreeViewItem* Row(const std::wstring& nodeId)
    {
        ZelXMLTreeViewItem* root = View().GetRootRow();
        if (root == nullptr)
        {
            ADD_FAILURE() << "no rows";
            return nullptr;
        }
        ZelXMLTreeViewItem* found = FindRow(*root, nodeId);
        if (found == nullptr)
            ADD_FAILURE() << "no row for node " << std::string(nodeId.begin(), nodeId.end());
        return found;
    }
    ZelXMLTreeViewItem* Row(int nodeId) { return Row(std::to_wstring(nodeId)); }
    /** The row of HEAD#2 with its child rows made (TITLE#3 has text of its own). */
    ZelXMLTreeViewItem* HeadOpened()
    {
        Row(3);
        return Row(2);
    }

    /** "NAME#nodeid" of the element's child elements, comma-separated. */
    static std::string ChildElements(const XERCES_CPP_NAMESPACE::DOMElement* element)
    {
        std::string text;
        for (auto* child = element != nullptr ? element->getFirstElementChild() : nullptr; child != nullptr;
             child = child->getNextElementSibling())
            text += (text.empty() ? "" : ",") + Describe(child);
        return text;
    }
    /** The same for the child rows of the row, opened first. */
    static std::string ChildRows(ZelXMLTreeViewItem* row)
    {
        std::string text;
        if (row != nullptr)
            row->setOpen(true);
        for (int i = 0; row != nullptr && i < row->getNumSubItems(); ++i)
        {
            auto* child = dynamic_cast<ZelXMLTreeViewItem*>(row->getSubItem(i));
            text += (text.empty() ? "" : ",") + Describe(child != nullptr ? child->GetNode() : nullptr);
        }
        return text;
    }
    static std::string Describe(const XERCES_CPP_NAMESPACE::DOMElement* element)
    {
        if (element == nullptr)
            return "-";
        const std::wstring name = VyXMLChConv(element->getTagName()).GetWideText();
        const std::wstring id = VyXMLChConv(element->getAttribute(u"nodeid")).GetWideText();
        return std::string(name.begin(), name.end()) + "#" + std::string(id.begin(), id.end());
    }

    /** The messages of the alert boxes shown, in order. */
    std::vector<std::string> Alerts() const
    {
        std::vector<std::string> messages;
        for (const ScriptedRequest& request : modal_->Requests())
            messages.push_back(request.message.toStdString());
        return messages;
    }

    std::unique_ptr<ScriptedModalService> modal_;
    std::unique_ptr<ZelContentMainComp> panel_;
    RecordingContentDocumentImpl document_;
    ContentTagPrivileges* privileges_ = nullptr;
    ZelItemRef item_;

private:
    static ZelXMLTreeViewItem* FindRow(ZelXMLTreeViewItem& row, const std::wstring& nodeId)
    {
        if (VyXMLChConv(row.GetNode()->getAttribute(u"nodeid")).GetWideText() == nodeId)
            return &row;
        row.setOpen(true);
        for (int i = 0; i < row.getNumSubItems(); ++i)
        {
            auto* child = dynamic_cast<ZelXMLTreeViewItem*>(row.getSubItem(i));
            if (ZelXMLTreeViewItem* found = child != nullptr ? FindRow(*child, nodeId) : nullptr)
                return found;
        }
        return nullptr;
    }
};
