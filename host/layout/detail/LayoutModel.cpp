/*
 * Provides the layout operations that the commands share: walking the object tree, converting
 * between coordinate systems, and building, copying and deleting spreads, layers and pages. State
 * lives in the database and is reached by UID through interfaces, so the functions keep nothing
 * between calls. Layer parts are children of a spread, while its pages are listed by the
 * document's page structure; code that changes a spread must treat both. Moving pages follows one
 * order: group the items with ItemsByPage, change the page list, then call LayOutPages with that
 * grouping.
 */
#include "host/layout/detail/LayoutModel.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/DataBase.h"
#include "host/documents/IPageStructure.h"
#include "host/layout/IDocumentLayer.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ILayerList.h"
#include "host/layout/IPageMaster.h"
#include "host/layout/ISpreadLayer.h"
#include "host/layout/ITransform.h"
#include "host/notify/ISubject.h"
#include "host/objects/Boss.h"
#include "host/objects/ClassTable.h"
#include "host/objects/ImplementationTable.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"

#include <algorithm>
#include <cassert>
#include <set>
#include <utility>

namespace hs::layout {

namespace {

InterfacePtr<IHierarchy> Hierarchy(IDataBase* db, UID uid) { return InterfacePtr<IHierarchy>(UIDRef(db, uid), IID_IHIERARCHY); }

InterfacePtr<IPageStructure> Structure(IDataBase* db) { return InterfacePtr<IPageStructure>(DocumentOf(db), IID_IPAGESTRUCTURE); }

// An ID without a table entry counts as not persistent, so NewObject skips it.
bool IsPersistent(ImplementationID impl) {
  const ImplementationEntry* entry = ImplementationTable::Running()->Find(impl);
  return entry && entry->IsPersistent();
}

}  // namespace

// The cast is unchecked: each IDataBase passed here must really be a DataBase.
DataBase* Db(IDataBase* db) { return static_cast<DataBase*>(db); }

UID UIDAt(const std::vector<UID>& list, int32 index) {
  return index >= 0 && index < static_cast<int32>(list.size()) ? list[static_cast<std::size_t>(index)] : kInvalidUID;
}

int32 IndexOf(const std::vector<UID>& list, UID uid) {
  auto it = std::find(list.begin(), list.end(), uid);
  return it == list.end() ? -1 : static_cast<int32>(it - list.begin());
}

// One routine serves both directions: the count goes first, then the values. When reading, the old
// contents are dropped and the loop ends as soon as the stream fails, so a count larger than the
// data cannot keep it running. A count of 3 with a failure at the second value leaves one value.
void TransferUInt32List(IPMStream* stream, std::vector<uint32>& values) {
  uint32 count = static_cast<uint32>(values.size());
  stream->XferUInt32(count);
  if (stream->IsWriting()) {
    for (uint32& value : values) stream->XferUInt32(value);
    return;
  }
  values.clear();
  for (uint32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
    uint32 value = 0;
    stream->XferUInt32(value);
    if (stream->GetStreamState() == kStreamStateGood) values.push_back(value);
  }
}

UIDRef DocumentOf(IDataBase* db) { return db ? UIDRef(db, db->GetRootUID()) : UIDRef(); }

bool IsSpread(IDataBase* db, UID uid) { return db && uid != kInvalidUID && db->GetClass(uid) == kSpreadBoss; }

// Asks for the persistent implementations at once, so that the new object has its own data from
// the start. The UID is returned even when the object or its class definition is not found; only a
// failed NewUID gives kInvalidUID.
UID NewObject(IDataBase* db, ClassID boss) {
  const UID uid = db->NewUID(boss);
  if (uid == kInvalidUID) return uid;
  Boss* object = Db(db)->GetBoss(uid);
  const ClassDefinition* definition = ClassTable::Running()->Find(boss);
  if (!object || !definition) return uid;
  // The class's own bindings only: data that plug-ins add to the class is theirs to make.
  for (const ClassDefinition::Binding& binding : definition->bindings) {
    if (binding.owner == definition->owner && IsPersistent(binding.impl)) object->GetInstance(binding.impl);
  }
  return uid;
}

UID ParentOf(IDataBase* db, UID uid) {
  InterfacePtr<IHierarchy> hierarchy = Hierarchy(db, uid);
  return hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
}

std::vector<UID> ChildrenOf(IDataBase* db, UID uid) {
  InterfacePtr<IHierarchy> hierarchy = Hierarchy(db, uid);
  return hierarchy ? hierarchy->GetChildren() : std::vector<UID>();
}

// The walk starts at the object itself, so a spread is its own answer.
UID SpreadOf(IDataBase* db, UID uid) {
  // Bounded by the number of objects, so that a damaged tree with a cycle cannot hang.
  const std::size_t limit = Db(db)->GetObjectCount();
  for (std::size_t steps = 0; uid != kInvalidUID && steps <= limit; ++steps) {
    if (IsSpread(db, uid)) return uid;
    uid = ParentOf(db, uid);
  }
  return kInvalidUID;
}

// Lists parents before their children, without the starting object: for A with children B and C,
// and D below B, the result is B, D, C. DeleteTree relies on this order.
std::vector<UID> DescendantsOf(IDataBase* db, UID uid) {
  // Iterative, and each object once: a damaged file may hold a tree with a cycle.
  std::vector<UID> out;
  std::set<UID> seen{uid};
  std::vector<std::pair<UID, std::size_t>> stack{{uid, 0}};
  while (!stack.empty()) {
    // These are references into the stack's last entry, and the push_back below may invalidate
    // them. That is why next is advanced and the child copied out before the push.
    auto& [at, next] = stack.back();
    const std::vector<UID> children = ChildrenOf(db, at);
    if (next >= children.size()) {
      stack.pop_back();
      continue;
    }
    const UID child = children[next++];
    if (!seen.insert(child).second) continue;
    out.push_back(child);
    stack.push_back({child, 0});
  }
  return out;
}

// An object counts as inside itself. The step limit ends the walk if the parent links form a
// cycle.
bool IsInside(IDataBase* db, UID uid, UID ancestor) {
  const std::size_t limit = Db(db)->GetObjectCount();
  UID at = uid;
  for (std::size_t steps = 0; at != kInvalidUID && steps <= limit; ++steps) {
    if (at == ancestor) return true;
    at = ParentOf(db, at);
  }
  return false;
}

// Starts at the parent, so a spread layer passed in is not its own answer, and the search ends at
// the spread.
UID SpreadLayerOf(IDataBase* db, UID uid) {
  for (UID at = ParentOf(db, uid); at != kInvalidUID; at = ParentOf(db, at)) {
    if (db->GetClass(at) == kSpreadLayerBoss) return at;
    if (IsSpread(db, at)) break;
  }
  return kInvalidUID;
}

void AddChild(IDataBase* db, UID parent, UID child, int32 position) {
  InterfacePtr<IHierarchy> parentHierarchy = Hierarchy(db, parent);
  InterfacePtr<IHierarchy> childHierarchy = Hierarchy(db, child);
  if (parentHierarchy && childHierarchy) parentHierarchy->AddChild(childHierarchy, position);
}

void Detach(IDataBase* db, UID uid) {
  if (InterfacePtr<IHierarchy> hierarchy = Hierarchy(db, uid)) hierarchy->Remove();
}

// Detaches the root first, so that its parent no longer lists it, and collects the whole tree
// before deleting, because the walk needs the hierarchy of objects that are about to go.
void DeleteTree(IDataBase* db, UID uid) {
  Detach(db, uid);
  std::vector<UID> below = DescendantsOf(db, uid);
  // Reverse order removes children before their parents.
  for (auto it = below.rbegin(); it != below.rend(); ++it) db->DeleteUID(*it);
  db->DeleteUID(uid);
}

PMMatrix InnerToParent(IDataBase* db, UID uid) {
  InterfacePtr<ITransform> transform(UIDRef(db, uid), IID_ITRANSFORM);
  return transform ? transform->GetInnerToParentMatrix() : PMMatrix();
}

void SetInnerToParent(IDataBase* db, UID uid, const PMMatrix& matrix) {
  InterfacePtr<ITransform> transform(UIDRef(db, uid), IID_ITRANSFORM);
  if (transform) transform->SetInnerToParentMatrix(matrix);
}

// Multiplies the matrices from the item outwards and stops before the spread, so a spread gives
// the identity. An item moved by (10, 0) in a group moved by (5, 20) ends at (15, 20).
PMMatrix InnerToSpread(IDataBase* db, UID uid) {
  PMMatrix matrix;
  const std::size_t limit = Db(db)->GetObjectCount();
  for (std::size_t steps = 0; uid != kInvalidUID && !IsSpread(db, uid) && steps <= limit; ++steps) {
    matrix.PostConcat(InnerToParent(db, uid));
    uid = ParentOf(db, uid);
  }
  return matrix;
}

// Spreads are stacked downwards with a fixed gap, master spreads in a stack of their own. The
// first keeps its own top and so gets no shift. If it runs from 0 to 792, the next one's top lies
// at 792 plus the gap. The offset subtracts bounds.top because page bounds need not begin at 0. A
// spread not in the list gives the identity.
PMMatrix SpreadToPasteboard(IDataBase* db, UID spread) {
  InterfacePtr<IPageStructure> structure = Structure(db);
  if (!structure) return PMMatrix();
  const bool master = structure->IsMasterSpread(spread) != kFalse;
  const int32 count = master ? structure->GetMasterSpreadCount() : structure->GetSpreadCount();
  PMReal nextTop = 0;
  for (int32 i = 0; i < count; ++i) {
    const UID at = master ? structure->GetMasterSpreadUID(i) : structure->GetSpreadUID(i);
    const PMRect bounds = SpreadBounds(db, at);
    const PMReal top = i == 0 ? bounds.top : nextTop;
    if (at == spread) return PMMatrix::Translation(0, top - bounds.top);
    nextTop = top + bounds.Height() + ITransform::kSpreadGap;
  }
  return PMMatrix();
}

PMRect PathBounds(IDataBase* db, UID uid) {
  InterfacePtr<IGeometry> geometry(UIDRef(db, uid), IID_IGEOMETRY);
  return geometry ? geometry->GetPathBoundingBox() : PMRect();
}

PMRect BoundsInSpread(IDataBase* db, UID uid) {
  InterfacePtr<IGeometry> geometry(UIDRef(db, uid), IID_IGEOMETRY);
  return geometry ? geometry->GetBBox(InnerToSpread(db, uid)) : PMRect();
}

PMRect SpreadBounds(IDataBase* db, UID spread) {
  const std::vector<UID> pages = PagesOf(db, spread);
  if (pages.empty()) return PMRect();
  // Seeding with the first page keeps the result independent of how Union treats an empty
  // rectangle.
  PMRect bounds = BoundsInSpread(db, pages.front());
  for (UID page : pages) bounds = bounds.Union(BoundsInSpread(db, page));
  return bounds;
}

// The new local matrix is chosen so that, followed by parentToSpread, it equals the old
// inner-to-spread matrix followed by spreadMatrix. Under a parent that scales by 2, a spread shift
// of 10 becomes a local shift of 5. The parent's matrix must be invertible.
void TransformInSpread(IDataBase* db, UID uid, const PMMatrix& spreadMatrix) {
  const PMMatrix parentToSpread = InnerToSpread(db, ParentOf(db, uid));
  SetInnerToParent(db, uid, InnerToParent(db, uid) * parentToSpread * spreadMatrix * parentToSpread.Inverse());
}

// The comparisons are strict, so rectangles that share only an edge do not intersect.
bool Intersects(const PMRect& a, const PMRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Edges count as inside, so a point on the common edge of two pages lies in both; PageUnder then
// takes the earlier page.
bool Contains(const PMRect& rect, const PMPoint& point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

std::vector<UID> PagesOf(IDataBase* db, UID spread) {
  InterfacePtr<IPageStructure> structure = Structure(db);
  return structure ? structure->GetPagesOf(spread) : std::vector<UID>();
}

// The centre of the item's bounds decides, not its overlap. An item whose centre is off the pages
// gives kInvalidUID even if it partly covers one.
UID PageUnder(IDataBase* db, UID item) {
  const UID spread = SpreadOf(db, item);
  const PMPoint centre = BoundsInSpread(db, item).GetCenter();
  for (UID page : PagesOf(db, spread)) {
    if (Contains(BoundsInSpread(db, page), centre)) return page;
  }
  return kInvalidUID;
}

std::vector<UID> TopLevelItems(IDataBase* db, UID spread) {
  std::vector<UID> items;
  for (UID layer : ChildrenOf(db, spread)) {
    const std::vector<UID> children = ChildrenOf(db, layer);
    items.insert(items.end(), children.begin(), children.end());
  }
  return items;
}

// Reads the current geometry, so it must run before pages are moved or relisted. Items on no page
// are left out and therefore stay where they are in LayOutPages.
std::map<UID, std::vector<UID>> ItemsByPage(IDataBase* db, UID spread) {
  std::map<UID, std::vector<UID>> byPage;
  for (UID item : TopLevelItems(db, spread)) {
    const UID page = PageUnder(db, item);
    if (page != kInvalidUID) byPage[page].push_back(item);
  }
  return byPage;
}

// Sets the pages side by side from x = 0 in list order and shifts the given items by the same
// distance. If the first of two 612-wide pages is removed, the other goes from 612 to 0 and its
// items move by -612.
void LayOutPages(IDataBase* db, UID spread, const std::map<UID, std::vector<UID>>& itemsByPage) {
  PMReal x = 0;
  for (UID page : PagesOf(db, spread)) {
    const PMMatrix before = InnerToParent(db, page);
    const PMMatrix after = PMMatrix::Translation(x, 0);
    // Advanced before the early continue, because a page that stays put still takes up its width.
    x += PathBounds(db, page).Width();
    if (before == after) continue;
    SetInnerToParent(db, page, after);
    const PMPoint from = before.GetTranslation();
    const PMPoint to = after.GetTranslation();
    auto owned = itemsByPage.find(page);
    if (owned == itemsByPage.end()) continue;
    for (UID item : owned->second) TransformInSpread(db, item, PMMatrix::Translation(to.x - from.x, to.y - from.y));
  }
}

UID SpreadLayerFor(IDataBase* db, UID spread, UID documentLayer, bool guidePart) {
  for (UID layer : ChildrenOf(db, spread)) {
    InterfacePtr<ISpreadLayer> spreadLayer(UIDRef(db, layer), IID_ISPREADLAYER);
    if (spreadLayer && spreadLayer->GetDocLayerUID() == documentLayer && (spreadLayer->IsGuideLayer() != kFalse) == guidePart)
      return layer;
  }
  return kInvalidUID;
}

std::vector<UID> DocumentLayers(IDataBase* db) {
  InterfacePtr<ILayerList> layers(DocumentOf(db), IID_ILAYERLIST);
  std::vector<UID> out;
  for (int32 i = 0; layers && i < layers->GetCount(); ++i) out.push_back(layers->GetNthLayerUID(i));
  return out;
}

namespace {

// The normal and guide parts of one document layer on one spread: normal parts in layer order
// first, then the guide parts.
void AddSpreadLayers(IDataBase* db, UID spread, UID documentLayer, int32 layerIndex) {
  for (bool guide : {false, true}) {
    const UID part = NewObject(db, kSpreadLayerBoss);
    InterfacePtr<ISpreadLayer>(UIDRef(db, part), IID_ISPREADLAYER)->Set(documentLayer, guide ? kTrue : kFalse);
    // Inserting normal parts at the layer index keeps them ahead of the guide parts: with two
    // layers the children go from N0, G0 to N0, N1, G0, G1.
    AddChild(db, spread, part, guide ? -1 : layerIndex);
  }
}

std::vector<UID> AllSpreads(IDataBase* db) {
  InterfacePtr<IPageStructure> structure = Structure(db);
  std::vector<UID> spreads;
  for (int32 i = 0; structure && i < structure->GetSpreadCount(); ++i) spreads.push_back(structure->GetSpreadUID(i));
  for (int32 i = 0; structure && i < structure->GetMasterSpreadCount(); ++i)
    spreads.push_back(structure->GetMasterSpreadUID(i));
  return spreads;
}

}  // namespace

UID AddLayer(IDataBase* db, const PMString& name) {
  InterfacePtr<ILayerList> layers(DocumentOf(db), IID_ILAYERLIST);
  if (!layers) return kInvalidUID;
  const UID layer = NewObject(db, kDocLayerBoss);
  InterfacePtr<IDocumentLayer>(UIDRef(db, layer), IID_IDOCUMENTLAYER)->SetName(name);
  // Taken before the append, so it is the new layer's zero-based index and the place of its normal
  // part in each spread.
  const int32 index = layers->GetCount();
  layers->AppendLayer(layer);
  for (UID spread : AllSpreads(db)) AddSpreadLayers(db, spread, layer, index);
  return layer;
}

// Needs a document with a page structure and a spread already entered in it, as AddSpread ensures.
UID AddPage(IDataBase* db, UID spread, PMReal width, PMReal height) {
  InterfacePtr<IPageStructure> structure = Structure(db);
  const UID page = NewObject(db, kPageBoss);
  InterfacePtr<IGeometry>(UIDRef(db, page), IID_IGEOMETRY)->SetPathBoundingBox({0, 0, width, height});
  // Only the link to the spread is set here; the page's place in the order comes from SetPagesOf
  // below.
  InterfacePtr<IHierarchy>(UIDRef(db, page), IID_IHIERARCHY)->SetParentUID(spread);
  // Pages of master spreads get no master; others take the first one, if there is one.
  if (structure->IsMasterSpread(spread) == kFalse && structure->GetMasterSpreadCount() > 0)
    InterfacePtr<IPageMaster>(UIDRef(db, page), IID_IPAGEMASTER)->SetMasterSpreadUID(structure->GetMasterSpreadUID(0));
  const auto itemsByPage = ItemsByPage(db, spread);
  std::vector<UID> pages = structure->GetPagesOf(spread);
  pages.push_back(page);
  structure->SetPagesOf(spread, pages);
  LayOutPages(db, spread, itemsByPage);
  return page;
}

// The spread enters the page structure before its pages are made, since AddPage asks the structure
// about it. The index has no effect for a master spread. A pageCount of 0 gives a spread with
// layer parts only, which the duplicate-pages command then fills.
UID AddSpread(IDataBase* db, int32 pageCount, PMReal width, PMReal height, bool master, int32 index) {
  InterfacePtr<IPageStructure> structure = Structure(db);
  if (!structure) return kInvalidUID;
  const UID spread = NewObject(db, kSpreadBoss);
  if (master) {
    structure->AppendMasterSpread(spread, {});
  } else {
    structure->InsertSpread(index, spread, {});
  }
  const std::vector<UID> layers = DocumentLayers(db);
  for (std::size_t i = 0; i < layers.size(); ++i) AddSpreadLayers(db, spread, layers[i], static_cast<int32>(i));
  for (int32 i = 0; i < pageCount; ++i) AddPage(db, spread, width, height);
  // Sent last, so that observers find the layers and pages in place.
  BroadcastSpreadListChange(db);
  return spread;
}

// The order matters: the layer comes first so that each spread gets its parts, and the master
// spread precedes the others so that their pages can refer to it.
void SetUpDocument(IDataBase* db, int32 pageCount, PMReal width, PMReal height, bool facingPages) {
  Boss* document = Db(db)->GetBoss(db->GetRootUID());
  for (ImplementationID impl : {kLayerListImpl, kSectionListImpl}) document->GetInstance(impl);
  AddLayer(db, PMString("Layer 1"));
  AddSpread(db, facingPages ? 2 : 1, width, height, true);
  for (int32 made = 0; made < pageCount;) {
    // With facing pages the first spread has one page and later ones up to two: 4 pages are split
    // 1, 2, 1.
    const int32 onSpread = facingPages && made > 0 ? std::min(2, pageCount - made) : 1;
    AddSpread(db, onSpread, width, height, false);
    made += onSpread;
  }
}

void DeleteSpread(IDataBase* db, UID spread) {
  InterfacePtr<IPageStructure> structure = Structure(db);
  // Read before RemoveSpread, while the structure still knows the spread's pages.
  const std::vector<UID> pages = PagesOf(db, spread);
  if (structure) structure->RemoveSpread(spread);
  // ChildrenOf returns its own vector, so DeleteTree can detach layers during the loop. Pages are
  // not among these children and are deleted separately.
  for (UID layer : ChildrenOf(db, spread)) DeleteTree(db, layer);
  for (UID page : pages) db->DeleteUID(page);
  db->DeleteUID(spread);
  BroadcastSpreadListChange(db);
}

namespace {

UID CopyTree(IDataBase* source, UID uid, IDataBase* target, UID parent, std::set<UID>& copied) {
  // The set is shared by the whole recursion, so an object reached twice is copied once and a
  // cycle ends.
  if (!copied.insert(uid).second) return kInvalidUID;
  const ObjectState state = Db(source)->CaptureObject(uid);
  const UID copy = target->NewUID(state.boss);
  if (copy == kInvalidUID) return kInvalidUID;
  for (const auto& [impl, bytes] : state.chunks) Db(target)->RestoreImplementation(copy, impl, bytes, false);
  InterfacePtr<IHierarchy> hierarchy = Hierarchy(target, copy);
  if (!hierarchy) return copy;
  // The chunks are restored with the source's bytes, so parent and child links are set anew to
  // name objects of the target.
  hierarchy->SetParentUID(parent);
  std::vector<UID> children;
  for (UID child : ChildrenOf(source, uid)) {
    const UID childCopy = CopyTree(source, child, target, copy, copied);
    if (childCopy != kInvalidUID) children.push_back(childCopy);
  }
  hierarchy->SetChildren(children);
  return copy;
}

}  // namespace

// Sets the parent link of the copy but does not enter it in the parent's child list; callers that
// want it there use AddChild.
UID CopyTree(IDataBase* source, UID uid, IDataBase* target, UID parent) {
  std::set<UID> copied;
  return CopyTree(source, uid, target, parent, copied);
}

// Only records the failure in the global error code; the caller must still return by itself.
void Refuse(const std::string& message) {
  PMString text(message);
  text.SetTranslatable(kFalse);
  ErrorUtils::PMSetGlobalErrorCode(kFailure, &text);
}

void AnnounceItemsAdded(const UIDList& items) {
  if (items.IsEmpty()) return;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kItemsAddedCmdBoss));
  if (!command) return;
  command->SetItemList(items);
  // Runs the command at once, so the items should already be in their final place.
  CmdUtils::ProcessCommand(command);
}

void BroadcastHierarchyChange(IDataBase* db) {
  InterfacePtr<ISubject> subject(DocumentOf(db), IID_ISUBJECT);
  // Nothing is broadcast while the database is still being built.
  if (subject && !Db(db)->IsBuilding()) subject->Change(kHierarchyChangedMessage, IID_IHIERARCHY_DOCUMENT, nullptr);
}

void BroadcastSpreadListChange(IDataBase* db) {
  InterfacePtr<ISubject> subject(DocumentOf(db), IID_ISUBJECT);
  if (subject && !Db(db)->IsBuilding()) subject->Change(kSpreadListChangedMessage, IID_ISPREADLIST_DOCUMENT, nullptr);
}

}  // namespace hs::layout
