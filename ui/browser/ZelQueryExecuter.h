#pragma once
// Runs one server query for a view and fills combo boxes with the user's queries.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace juce
{
class ComboBox;
}
class ZelItem;
class ZelQueryDefinition;
class ZelQueryExecuterListener;
class ZelQueryParameter;

/**
    Prepares the values of a query's parameters (from the stored values text, or by asking the user
    in the parameters dialog), adds the logged-in user, the selected items, the front document and
    its checked-out pages, asks the server for one page of results (command 267) and hands each
    result item to a listener. Also fills a combo box with the user's queries of given item kinds
    (command 6), sorted by name.

    Created by its caller for one run (or one fill) and destroyed by it; when used for several runs
    the parameter clones of each preparation are appended and the flags describe the last prepared
    query. Main thread only: the server calls are synchronous and the dialog is modal. Not copyable.
*/
class ZelQueryExecuter
{
public:
    explicit ZelQueryExecuter(int userId);
    virtual ~ZelQueryExecuter();

    ZelQueryExecuter(const ZelQueryExecuter&) = delete;
    ZelQueryExecuter& operator=(const ZelQueryExecuter&) = delete;

    /// The joined parameter values; when not empty a run uses them instead of asking the user, and
    /// a confirmed dialog stores the entered values here.
    void SetParameterValuesText(const std::wstring& text);
    const std::wstring& GetParameterValuesText() const;

    /**
        Runs the query: first row (0-based, or -1) and flag go to the server unchanged; `items`,
        when not null, replaces the current selection (an empty list sends no selection). Returns
        the total number of results the server reports; 0 when the user cancelled the dialog or
        the call failed, and then the listener (not null) is not called.

        After the dialog, the call and the listener's calls are one wait for the person who asked
        (ZelWaitedWork): in the interactive host the windows are drawn between rows and the input
        given meanwhile is dropped until the run returns, so nothing the user does (another query,
        closing the palette) reaches the listener before QueryFinished. The listener must leave
        its windows drawable between its calls.
    */
    int Execute(int queryId, ZelQueryExecuterListener* listener, int firstRow, bool flag,
                const std::vector<ZelItem*>* items);
    /// Appends the logged-in user's id and then the parameters' values; false when the user
    /// cancelled the parameters dialog.
    bool PrepareParameters(int queryId, std::vector<std::wstring>& values);

    bool UsesCurrentSelection() const;
    int GetObjectKind() const;
    /// Clones of the parameters of every preparation; still owned by the executer.
    std::vector<ZelQueryParameter*>& GetParameters();
    /// The user chosen in the first condition (read from the stored values text); 0 when the first
    /// condition is no user choice, nothing is stored or the value is not a number.
    int GetSelectedUserId() const;

    /**
        Replaces the combo box's entries, without notification, by the user's queries of the given
        item kinds in name order, and reselects the entry selected before when it is still listed.
        Queries with id 0 or an empty name are left out. When `definitions` is not null, each row
        of the server's list is stored there under its id, replacing an earlier entry.
    */
    void FillQueriesComboBox(juce::ComboBox& comboBox, const std::vector<int>& itemKinds,
                             std::map<int, ZelQueryDefinition>* definitions);

private:
    int userId_;
    std::wstring parameterValuesText_;
    bool firstConditionUserChoice_ = false;
    int objectKind_ = 0;
    std::vector<std::unique_ptr<ZelQueryParameter>> ownedClones_;
    std::vector<ZelQueryParameter*> clones_;
    bool usesCurrentSelection_ = false;
};
