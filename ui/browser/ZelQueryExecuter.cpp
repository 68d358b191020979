#include "ui/browser/ZelQueryExecuter.h"

#include "common/VyConversions.h"
#include "common/VyTextUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "session/KelSSvrProxyConnect.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "session/ZelWaitedWork.h"
#include "soap/Commands/SCExecuteQuery.h"
#include "soap/Commands/SCGetQueries.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelQuery.h"
#include "ui/browser/ZelQueryDefinition.h"
#include "ui/browser/ZelQueryExecuterListener.h"
#include "ui/browser/ZelQueryParameter.h"
#include "ui/browser/ZelQuerySorter.h"
#include "ui/session/ZelFrontDocContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <exception>
#include <optional>

namespace {

// Reads the connection's answers as XML trees (no id and href resolution) while it lives.
class ReadAnswerAsTree
{
public:
    explicit ReadAnswerAsTree(ZelServerAccess::KelSSvrProxyConnect& connection)
        : connection_(connection), wasTree_((connection.imode & SOAP_XML_TREE) != 0)
    {
        soap_set_imode(&connection_, SOAP_XML_TREE);
    }
    ~ReadAnswerAsTree()
    {
        if (!wasTree_)
            soap_clr_imode(&connection_, SOAP_XML_TREE);
    }
    ReadAnswerAsTree(const ReadAnswerAsTree&) = delete;
    ReadAnswerAsTree& operator=(const ReadAnswerAsTree&) = delete;

private:
    ZelServerAccess::KelSSvrProxyConnect& connection_;
    bool wasTree_;
};

} // namespace

ZelQueryExecuter::ZelQueryExecuter(int userId) : userId_(userId) {}

ZelQueryExecuter::~ZelQueryExecuter() = default;

void ZelQueryExecuter::SetParameterValuesText(const std::wstring& text)
{
    parameterValuesText_ = text;
}

const std::wstring& ZelQueryExecuter::GetParameterValuesText() const
{
    return parameterValuesText_;
}

bool ZelQueryExecuter::PrepareParameters(int queryId, std::vector<std::wstring>& values)
{
    ZelQuery query(queryId);
    firstConditionUserChoice_ = query.IsFirstConditionUserChoice();
    objectKind_ = query.GetObjectKind();
    usesCurrentSelection_ = query.UsesCurrentSelection();
    values.push_back(FormatNumberForLocale(ZelLoginData::GetInstance().GetUserId(), "C"));
    if (!query.HasParameters())
        return true;

    bool confirmed = true;
    if (!parameterValuesText_.empty())
        query.SetParameterValues(parameterValuesText_);
    else
    {
        confirmed = query.AskParameterValues();
        if (confirmed)
            parameterValuesText_ = query.GetParameterValuesText();
    }
    query.GetParameterValues(values);
    for (const ZelQueryParameter* parameter : query.GetParameters())
    {
        ownedClones_.push_back(parameter->Clone());
        clones_.push_back(ownedClones_.back().get());
    }
    return confirmed;
}

int ZelQueryExecuter::Execute(int queryId, ZelQueryExecuterListener* listener, int firstRow, bool flag,
                              const std::vector<ZelItem*>* items)
{
    SCExecuteQuery command;
    command.SetIntParam0(queryId);
    command.SetBoolParam9(false);
    command.SetIntParam6(firstRow);
    command.SetIntParam7(ZelLoginData::GetInstance().GetQueryPageSize());
    command.SetBoolParam8(flag);

    std::vector<std::wstring> values;
    if (!PrepareParameters(queryId, values))
        return 0;
    for (const std::wstring& value : values)
    {
        SDQueryParameter row;
        row.SetStringField1(value);
        command.AddParameter(row);
    }

    command.SetStringParam1(FormatNumberForLocale(ZelFrontDocContext::GetDocumentId(), "C"));
    command.SetStringParam2(FormatNumberForLocale(ZelFrontDocContext::GetPublicationInstanceId(), "C"));

    const std::vector<ZelItem*> selected =
        items != nullptr ? *items : ZelCurrentSelection::GetInstance().GetSelection();
    if (!selected.empty())
    {
        std::vector<int> ids;
        for (const ZelItem* item : selected)
            ids.push_back(item->GetId());
        command.SetSelectedItems(ids, selected.front()->GetKind());
    }

    KelDocument document;
    if (document.UseActiveDocument())
    {
        std::vector<KelPage> pages;
        document.GetCheckedOutPages(pages);
        if (document.IsReadOnly())
            document.GetPages(pages);
        std::vector<int> pageIds;
        for (const KelPage& page : pages)
            pageIds.push_back(page.GetPageId());
        command.SetPageIds(pageIds);
    }

    // The call and the items made of its rows are one wait for the person who asked: one progress
    // window, input dropped throughout (no second query, no closing, until the rows are listed),
    // and the windows drawn between rows while thousands of them are made.
    ZelWaitedWork work;
    std::optional<ZelServerCall> call(std::in_place);
    {
        // A query's answer is a tree (no element is referenced twice), and is read as one: the
        // runtime then skips the pass that, for every element of a list it reads, walks its table
        // of element ids; with thousands of rows that pass took most of the query's time. The
        // pooled connection gets its input mode back before the call returns it.
        const ReadAnswerAsTree tree(call->GetConnection());
        if (!call->Execute(command))
            return 0;
    }
    const int total = command.GetResultInt1();
    for (int i = 0; i < command.GetResultCount2(); ++i)
    {
        work.Serve();
        const std::unique_ptr<SOBase> object = command.GetResultObject(i);
        if (object == nullptr)
            continue;
        ZelItem* item = ZelItem::CreateFromServerObject(*object, false);
        if (item == nullptr)
            continue;
        listener->ItemFound(item);
        item->Release();
    }
    listener->QueryFinished();
    // Freeing thousands of decoded rows takes a while as well: the call ends (the answer freed, the
    // connection back in the pool) aside, as its exchange ran.
    work.RunAside([&call] { call.reset(); });
    return total;
}

bool ZelQueryExecuter::UsesCurrentSelection() const
{
    return usesCurrentSelection_;
}

int ZelQueryExecuter::GetObjectKind() const
{
    return objectKind_;
}

std::vector<ZelQueryParameter*>& ZelQueryExecuter::GetParameters()
{
    return clones_;
}

int ZelQueryExecuter::GetSelectedUserId() const
{
    if (!firstConditionUserChoice_ || parameterValuesText_.empty())
        return 0;
    const std::vector<std::wstring> values = ZelQuery::SplitParameterValuesText(parameterValuesText_);
    if (values.empty())
        return 0;
    try
    {
        return ParseIntForLocale(values.front(), "C");
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

void ZelQueryExecuter::FillQueriesComboBox(juce::ComboBox& comboBox, const std::vector<int>& itemKinds,
                                           std::map<int, ZelQueryDefinition>* definitions)
{
    const int selectedId = comboBox.getSelectedId();
    comboBox.clear(juce::dontSendNotification);

    SCGetQueries command;
    command.SetBoolParam1(false);
    command.SetIntParam0(userId_);
    for (const int kind : itemKinds)
        command.AddIntParam2(kind);
    ZelServerCall call;
    if (!call.Execute(command))
        return;

    ZelQuerySorter sorter;
    for (int i = 0; i < command.GetResultCount0(); ++i)
    {
        SDQuery row;
        if (!command.GetQuery(i, row))
            continue;
        sorter.Add(row.GetStringField1(), row.GetIntField0());
        if (definitions != nullptr)
            (*definitions)[row.GetIntField0()] = ZelQueryDefinition(row);
    }
    sorter.Sort();
    for (const ZelQuerySorter::Entry& entry : sorter.GetEntries())
    {
        // A combo box refuses (and asserts on) id 0 and empty texts.
        if (entry.id != 0 && !entry.name.empty())
            comboBox.addItem(juce::String(entry.name.c_str()), entry.id);
    }
    if (selectedId != 0)
        comboBox.setSelectedId(selectedId, juce::dontSendNotification);
}
