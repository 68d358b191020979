#pragma once
// Turning the layout selection into a new editorial item (EI).

#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <set>

/**
    Appends to frames, in selection order, the items of the layout selection of the list's document
    (group members included) that may form a new EI: items without an EI, and items of a page's own
    EI or of no type whose EI is content- and layout-checked-out. Items of other EIs are taken out of
    the selection and the user is asked whether to go on; any answer but Yes leaves frames as it was
    and boxIds empty.

    With boxIds, items of the page's own EI whose page EI is checked out but whose own EI is not are
    left out and their box ids go into boxIds, so that the caller finds them again once their pages
    are checked out. Tells the user when nothing is selected or everything belongs to other EIs.
    Main thread only.
*/
void CollectSelectionForEi(hs::UIDList& frames, std::set<int>* boxIds);

/**
    Runs the create-EI dialog for the frames and, once confirmed, creates the EI on the server; the
    frames then carry the new EI and the document records it as checked out. True with newEiId set
    when the EI was created; false when the dialog was cancelled or the server refused (the user has
    been told; nothing is written). Main thread only.
*/
bool CreateEiFromSelection(const hs::UIDRef& document, const hs::UIDList& frames, int& newEiId);
