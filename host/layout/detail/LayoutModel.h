#pragma once
// The layout's shared steps: walking trees, coordinate spaces, making and copying objects
// (host-internal).

#include "host/base/PMString.h"
#include "host/base/UIDList.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/LayoutIDs.h"

#include <map>
#include <string>
#include <vector>

namespace hs {

class DataBase;
class IDataBase;
class IPMStream;

// Every function takes objects by database and UID and answers neutral values (kInvalidUID, empty
// rectangles, identity matrices) for objects that lack what it needs. Changes go through the
// objects' interfaces, so that inside a command they are undone with it.
namespace layout {

DataBase* Db(IDataBase* db);

// The entry at the index, kInvalidUID outside the list; the index of a UID, -1 when absent.
UID UIDAt(const std::vector<UID>& list, int32 index);
int32 IndexOf(const std::vector<UID>& list, UID uid);
// Writes a uint32 count and the values, or reads them back, stopping at the end of the data.
void TransferUInt32List(IPMStream* stream, std::vector<uint32>& values);
UIDRef DocumentOf(IDataBase* db);
bool IsSpread(IDataBase* db, UID uid);

// A new object of the class with every persistent host implementation its class binds made at
// once, so that its stored form is complete from the start (undo then restores it exactly).
UID NewObject(IDataBase* db, ClassID boss);

// Trees.
UID ParentOf(IDataBase* db, UID uid);
std::vector<UID> ChildrenOf(IDataBase* db, UID uid);
UID SpreadOf(IDataBase* db, UID uid);
// The objects below uid, depth first, parents before children (uid itself excluded), each once.
std::vector<UID> DescendantsOf(IDataBase* db, UID uid);
// True when uid is ancestor or lies below it.
bool IsInside(IDataBase* db, UID uid, UID ancestor);
// The spread layer holding the item at any depth; kInvalidUID when none.
UID SpreadLayerOf(IDataBase* db, UID uid);
// Makes child the last child of parent (or at position), removing it from its former parent.
void AddChild(IDataBase* db, UID parent, UID child, int32 position = -1);
void Detach(IDataBase* db, UID uid);
// Removes the item from its parent and deletes it with everything below it.
void DeleteTree(IDataBase* db, UID uid);

// Coordinates.
PMMatrix InnerToParent(IDataBase* db, UID uid);
void SetInnerToParent(IDataBase* db, UID uid, const PMMatrix& matrix);
PMMatrix InnerToSpread(IDataBase* db, UID uid);
// The spread's place on the pasteboard (a translation).
PMMatrix SpreadToPasteboard(IDataBase* db, UID spread);
PMRect PathBounds(IDataBase* db, UID uid);
PMRect BoundsInSpread(IDataBase* db, UID uid);
// The union of the spread's pages in spread coordinates.
PMRect SpreadBounds(IDataBase* db, UID spread);
// Applies the matrix to the item in spread coordinates (about the spread's origin).
void TransformInSpread(IDataBase* db, UID uid, const PMMatrix& spreadMatrix);
bool Intersects(const PMRect& a, const PMRect& b);
bool Contains(const PMRect& rect, const PMPoint& point);

// Pages, spreads and layers.
std::vector<UID> PagesOf(IDataBase* db, UID spread);
// The page under the centre of the item's bounds; kInvalidUID on the pasteboard.
UID PageUnder(IDataBase* db, UID item);
// The top-level items of the spread's layers, layer by layer in z-order.
std::vector<UID> TopLevelItems(IDataBase* db, UID spread);
// The top-level items of the spread by the page they lie on (the page under their centre).
std::map<UID, std::vector<UID>> ItemsByPage(IDataBase* db, UID spread);
// Puts the spread's pages side by side from x = 0 and moves the items of each page (as found
// before the change) with their page.
void LayOutPages(IDataBase* db, UID spread, const std::map<UID, std::vector<UID>>& itemsByPage);
UID SpreadLayerFor(IDataBase* db, UID spread, UID documentLayer, bool guidePart);
std::vector<UID> DocumentLayers(IDataBase* db);
// A new document layer with its spread layers on every spread and master spread.
UID AddLayer(IDataBase* db, const PMString& name);
// A new spread (or master spread) with its spread layers and pages of the size, inserted at the
// index (-1: at the end). Document pages follow the first master spread.
UID AddSpread(IDataBase* db, int32 pageCount, PMReal width, PMReal height, bool master, int32 index = -1);
// A new page on the spread, laid out with the others.
UID AddPage(IDataBase* db, UID spread, PMReal width, PMReal height);
// Gives a new document its layout: "Layer 1", one master spread (two pages with facing pages,
// else one) and its pages; with facing pages the first page stands alone on the first spread (a
// right page) and the others follow in pairs.
void SetUpDocument(IDataBase* db, int32 pageCount, PMReal width, PMReal height, bool facingPages);
// Deletes the spread, its layers with their items and its pages.
void DeleteSpread(IDataBase* db, UID spread);

// Copies an object and everything below it into the target database (the same or another): the
// copies carry the sources' whole stored form (host state, black-box blocks, plug-in data). The
// copy of uid becomes a child of parent (kInvalidUID: none). Returns the copy's UID.
UID CopyTree(IDataBase* source, UID uid, IDataBase* target, UID parent);

// Fails the running command: sets the global error 1 with the message (not translated).
void Refuse(const std::string& message);

// Runs the items-added command (nested in the running command) on the items that entered the
// document's hierarchy.
void AnnounceItemsAdded(const UIDList& items);
// Regular broadcasts on the document's subject of a hierarchy or spread-list change.
void BroadcastHierarchyChange(IDataBase* db);
void BroadcastSpreadListChange(IDataBase* db);

}  // namespace layout
}  // namespace hs
