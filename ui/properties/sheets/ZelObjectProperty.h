#pragma once
// The property sheet of one item kind: its properties, editing rule, filter fields and search.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/properties/ZelProperty.h"
#include "ui/properties/sheets/ZelFilterCondition.h"

class SDFilterParameter;
class SoapCommand;
class VyItemsList;
class ZelItem;

/**
    The abstract base of the per-kind property sheets. A sheet names its kind, lists the properties
    of one item (GetItemProperties), decides which of them may be edited (IsEditable), lists the
    kind's filter fields with the server column each one constrains, runs the filtered search and
    says whether items of the kind can be imported.

    The base builds the properties every kind shares: "<prefix>.ItemId", "<prefix>.ItemName",
    "<prefix>.Observations" (only when HasObservations), the visible auxiliary-data values as
    "<prefix>.AuxData<id>" and one boolean "<prefix>.Channel<id>" per channel in ascending id, where
    the prefix is the item's kind key (ZelItem::GetKindKey). Every editable flag is the answer of the
    sheet's own IsEditable. The common rule: the id never; an auxiliary value whose own editable
    flag is off never; everything else by privilege 1007.

    Sheets hold no per-item state: every call reads the item and the configuration caches again.
    The filter fields are built once (subclasses call BuildFilterFields from their constructor when
    they have any). Owned by ZelObjectPropertyMgr. Main thread only; not copyable.
*/
class ZelObjectProperty
{
public:
    ZelObjectProperty();
    virtual ~ZelObjectProperty();

    ZelObjectProperty(const ZelObjectProperty&) = delete;
    ZelObjectProperty& operator=(const ZelObjectProperty&) = delete;

    /** The item kind the sheet serves. */
    virtual int GetKind() const = 0;
    /** The kind's display name, translated. */
    virtual std::wstring GetTitle() const = 0;
    /** Fills the items list with the items the conditions find; the base does nothing. */
    virtual void Search(const std::vector<ZelFilterCondition>& conditions, VyItemsList& list);
    /** Appends the item's properties; the base appends the common properties. Nothing for a null
        item (subclasses also add nothing for an item of another kind or class). */
    virtual void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const;
    /** Fills the filter fields; the base does nothing. */
    virtual void BuildFilterFields();
    /** Whether the palette's import button is enabled; the base says false. */
    virtual bool CanImport() const;
    /** Lets the user choose files and imports them as items of the kind; the base does nothing. */
    virtual void Import();
    /** Whether the property with the key may be edited on the item; the base applies the common
        rule. */
    virtual bool IsEditable(const std::string& key, const ZelItem* item) const;
    /** Whether the common properties include the observations; the base says false. */
    virtual bool HasObservations() const;

    /** The filter fields, in the order in which the filter panel shows them. */
    const std::vector<ZelProperty>& GetFilterFields() const { return filterFields_; }

    /** The item's kind key, a dot and the field: MakeKey(page, "Folio") gives "Page.Folio". */
    static std::string MakeKey(const ZelItem& item, std::string_view field);
    /** Whether the key is one of the item's channel keys ("<prefix>.Channel..."). */
    static bool IsChannelKey(const std::string& key, const ZelItem& item);

protected:
    /** Appends a copy of the property to the filter fields. */
    void AddFilterField(const ZelProperty& property);

    /** The common properties (id, name, observations, auxiliary data, channels) of a non-null item;
        the base's GetItemProperties. Editable flags from this sheet's IsEditable. */
    void AddCommonProperties(std::vector<ZelProperty>& properties, const ZelItem& item) const;

    /** Runs the kind's get-default-auxiliary-data command without error reporting and appends one
        filter field with the key per visible definition; a failed command adds none. */
    void AddAuxDataFilterFields(SoapCommand& command, const std::string& key);

    /** Appends one filter row to the search command's condition list. */
    using FilterRowAdder = std::function<void(SDFilterParameter& row)>;

    /**
        The shared search: hands addRow one filter row per condition whose key is the base key of
        one of this sheet's filter fields or the sheet's auxiliary-data key (any other condition is
        dropped and logged), clears the list, runs the command with error reporting and adds each
        found item (refreshed in the item cache). Saves the list's status before (when it has rows)
        and loads it after, when the list persists its status.
    */
    void RunSearch(SoapCommand& command, const FilterRowAdder& addRow, const std::vector<ZelFilterCondition>& conditions,
                   VyItemsList& list, const std::string& auxDataKey) const;

    /** The filter fields, for sheets that build them. */
    std::vector<ZelProperty> filterFields_;
};
