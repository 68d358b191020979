#pragma once
// Hears the row selection of a VyTableListBoxModel.

class VyTableListBoxModel;

/** Selection notification of a table model; the default does nothing. */
class VyTableListBoxModelListener
{
public:
    virtual ~VyTableListBoxModelListener() = default;

    virtual void RowSelected(int lastSelectedRow, VyTableListBoxModel* model);
};
