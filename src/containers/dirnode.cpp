// The directory-tree node: its fields, links and walkers, and the container family over
// `dirnode::subdirs`, whose copy, release and dump recurse into the children.
#include "containers/dirnode.h"

#include <cstdint>

#include "containers/container_family.h"

namespace zib {

namespace {

// A link as the dump shows it: a number that tells nodes apart, 0 for none.
void dumpLink(const char* inner, const char* label, const dirnode* link, FILE* stream, int showNull) {
  if (!link && showNull != 1) return;
  std::fprintf(stream, "%sdirnode %s : %jd (reference)\n", inner, label,
               static_cast<std::intmax_t>(reinterpret_cast<std::intptr_t>(link)));
}

// Freeing, copying and dumping a tree are mutual recursion: the family calls this policy for each
// child, and the policy calls the public dirnode function, which enters the family again. The
// recursion is as deep as the tree.
struct DirnodePolicy {
  static constexpr dirnode* gap = nullptr;
  static constexpr const char* newName = "dirnodeNew()";
  static constexpr const char* copyName = "copyDirnode()";
  static constexpr const char* resizeName = "setSizeOfDirnode(d, size)";
  static constexpr const char* addName = "addToDirnode()";
  static constexpr const char* putName = "putElementAtDirnode(d, position, set)";
  static constexpr const char* arrayLabel = "dirnode subdirs";

  static void release(dirnode* child, int deep) { freeDirnode(child, deep); }

  // Reached only when the family copies with deep 1, so the whole subtree below the child is
  // copied too.
  static dirnode* copyElement(const dirnode* child) { return copyDirnode(child, 1); }

  static void dumpElement(const char* inner, int position, const dirnode* child, FILE* stream, int showNull) {
    std::fprintf(stream, "%sdirnode subdirs[%d],\n", inner, position);
    // The inner prefix becomes the child's prefix, so each level moves in by one blank: a root
    // dumped at "" has its fields at one blank and its children's fields at two.
    printDirnode(inner, child, stream, showNull);
    std::fprintf(stream, "%s\\end dirnode[%d]\n", inner, position);
  }

  static void dumpFields(const char* inner, const dirnode& d, FILE* stream, int showNull) {
    if (d.name) {
      std::fprintf(stream, "%stext name : %s\n", inner, d.name);
    } else if (showNull == 1) {
      std::fprintf(stream, "%stext name : NULL\n", inner);
    }
    std::fprintf(stream, "%sint x : %d\n%sint y : %d\n", inner, d.x, inner, d.y);
    // Links are printed as numbers and not followed; descending into the parent from a child would
    // never end.
    dumpLink(inner, "parent", d.parent, stream, showNull);
    dumpLink(inner, "up", d.up, stream, showNull);
    dumpLink(inner, "down", d.down, stream, showNull);
    std::fprintf(stream, "%sqarn_bool fold : %d\n", inner, d.fold);
  }

  // The links are kept as they are, so copied nodes still name the source's parent and siblings.
  static void copyFields(const dirnode& from, dirnode& to, int deep) {
    // With deep 0 both nodes hold the same name pointer, so only one of them may later be freed
    // with deep 1.
    to.name = deep == 1 ? textNew(from.name) : from.name;
    to.x = from.x;
    to.y = from.y;
    to.parent = from.parent;
    to.up = from.up;
    to.down = from.down;
    to.fold = from.fold;
  }
};

using Family = ContainerFamily<dirnode, &dirnode::subdirs, DirnodePolicy>;

// The last node reached along `link` from `d`; links never form a cycle.
dirnode* followLink(dirnode* d, dirnode* dirnode::*link) {
  // A node without the link is its own result, so a root is the root of itself and a null node
  // gives null.
  if (!d) return nullptr;
  while (d->*link) d = d->*link;
  return d;
}

}  // namespace

// Only the new node is linked. The parent's subdirs and the siblings' up and down stay as they
// were, so the caller adds the node and sets those links itself.
dirnode* dirnodeNew(dirnode* parent, dirnode* up, dirnode* down) {
  dirnode* d = Family::create();
  d->parent = parent;
  d->up = up;
  d->down = down;
  return d;
}

text getNameOfDirnode(const dirnode* d) { return getField(d, &dirnode::name); }

int getXOfDirnode(const dirnode* d) { return getField(d, &dirnode::x); }

int getYOfDirnode(const dirnode* d) { return getField(d, &dirnode::y); }

dirnode* getParentOfDirnode(const dirnode* d) { return getField(d, &dirnode::parent); }

dirnode* getUpOfDirnode(const dirnode* d) { return getField(d, &dirnode::up); }

dirnode* getDownOfDirnode(const dirnode* d) { return getField(d, &dirnode::down); }

dirnode** getSubdirsOfDirnode(const dirnode* d) { return Family::array(d); }

qarn_bool getFoldOfDirnode(const dirnode* d) { return getField(d, &dirnode::fold); }

int getSizeOfDirnode(const dirnode* d) { return Family::size(d); }

// Stores the pointer without freeing the old name. freeDirnode with deep 1 later frees whatever is
// stored here.
dirnode* setNameOfDirnode(text name, dirnode* d) { return setField(d, &dirnode::name, name); }

dirnode* setXOfDirnode(int x, dirnode* d) { return setField(d, &dirnode::x, x); }

dirnode* setYOfDirnode(int y, dirnode* d) { return setField(d, &dirnode::y, y); }

dirnode* setParentOfDirnode(dirnode* parent, dirnode* d) { return setField(d, &dirnode::parent, parent); }

dirnode* setUpOfDirnode(dirnode* up, dirnode* d) { return setField(d, &dirnode::up, up); }

dirnode* setDownOfDirnode(dirnode* down, dirnode* d) { return setField(d, &dirnode::down, down); }

dirnode* setFoldOfDirnode(qarn_bool fold, dirnode* d) { return setField(d, &dirnode::fold, fold); }

int dirnodeHasName(const dirnode* d) { return d && d->name ? 1 : 0; }

int dirnodeHasParent(const dirnode* d) { return d && d->parent ? 1 : 0; }

int dirnodeHasUp(const dirnode* d) { return d && d->up ? 1 : 0; }

int dirnodeHasDown(const dirnode* d) { return d && d->down ? 1 : 0; }

dirnode* getRootOfDirnode(dirnode* d) { return followLink(d, &dirnode::parent); }

dirnode* getFirstUpOfDirnode(dirnode* d) { return followLink(d, &dirnode::up); }

dirnode* getLastDownOfDirnode(dirnode* d) { return followLink(d, &dirnode::down); }

int isEmptyDirnode(const dirnode* d) { return Family::isEmpty(d); }

int isNotEmptyDirnode(const dirnode* d) { return Family::isNotEmpty(d); }

// Shrinking drops the children past the new size without freeing them, so a caller that still
// needs them must hold their pointers first.
void setSizeOfDirnode(dirnode* d, int size) { Family::resize(d, size); }

// The child's own parent, up and down are not touched.
void addToDirnode(dirnode* child, dirnode* d) { Family::add(child, d); }

// Putting a child at position 5 of a node with 2 children makes the size 6, with null in slots 2
// to 4; code that walks the children must expect such nulls.
void putElementAtDirnode(dirnode* child, int position, dirnode* d) { Family::put(child, position, d); }

// Inserting c at 1 into a, b first stores b at 2, which grows the array, and then c at 1, giving
// a, c, b.
void insertElementAtDirnode(dirnode* child, int position, dirnode* d) { Family::insert(child, position, d); }

// The neighbours' up and down are not rejoined, so with cleanup 1 they would still point at the
// freed node until the caller relinks them. With cleanup 1 and deep 0 the child's array and record
// go, but its name and its own children stay.
void removeElementAtDirnode(int position, dirnode* d, int cleanup, int deep) {
  Family::remove(position, d, cleanup, deep);
}

dirnode* elementAtDirnode(int position, const dirnode* d) { return Family::element(position, d); }

// Both nodes then hold the same children, so only one may be freed with deep 1.
void appendDirnode(const dirnode* source, dirnode* target) { Family::append(source, target, 0); }

// The copied children keep the source's links, so the caller has to point their parent at the
// target.
void appendCopyDirnode(const dirnode* source, dirnode* target) { Family::append(source, target, 1); }

// With deep 0 the new node has its own array, filled with the same child pointers.
dirnode* copyDirnode(const dirnode* d, int deep) { return Family::copy(d, deep); }

void printDirnode(const char* prefix, const dirnode* d, FILE* stream, int showNull) {
  Family::dump(prefix, d, stream, showNull);
}

// The name goes first, because the family frees the record that holds it. The deep argument serves
// as the family's cleanup flag: with 1 each child is freed with deep 1, name and subtree included;
// with 0 the children are skipped and only the array and this record go.
void freeDirnode(dirnode* d, int deep) {
  if (d && deep == 1) freeText(d->name);
  Family::release(d, deep, 1);
}

}  // namespace zib
