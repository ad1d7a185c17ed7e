#pragma once
// A node of the directory tree that the browser builds, lays out, folds and zooms.
#include <cstdio>

#include "containers/qarn_bool.h"
#include "containers/text.h"

namespace zib {

struct dirnode {
  text name;           // one path component
  int x;               // screen column in the laid-out tree
  int y;               // line of the laid-out tree
  dirnode* parent;     // link, not owned; null for a root
  dirnode** subdirs;   // owned children, exactly `size` slots, null when none
  int size;
  dirnode* up;         // previous sibling, link
  dirnode* down;       // next sibling, link
  qarn_bool fold;      // 1 when the children are hidden
};

dirnode* dirnodeNew(dirnode* parent, dirnode* up, dirnode* down);
text getNameOfDirnode(const dirnode* d);
int getXOfDirnode(const dirnode* d);
int getYOfDirnode(const dirnode* d);
dirnode* getParentOfDirnode(const dirnode* d);
dirnode* getUpOfDirnode(const dirnode* d);
dirnode* getDownOfDirnode(const dirnode* d);
dirnode** getSubdirsOfDirnode(const dirnode* d);
qarn_bool getFoldOfDirnode(const dirnode* d);
int getSizeOfDirnode(const dirnode* d);
dirnode* setNameOfDirnode(text name, dirnode* d);
dirnode* setXOfDirnode(int x, dirnode* d);
dirnode* setYOfDirnode(int y, dirnode* d);
dirnode* setParentOfDirnode(dirnode* parent, dirnode* d);
dirnode* setUpOfDirnode(dirnode* up, dirnode* d);
dirnode* setDownOfDirnode(dirnode* down, dirnode* d);
dirnode* setFoldOfDirnode(qarn_bool fold, dirnode* d);
int dirnodeHasName(const dirnode* d);
int dirnodeHasParent(const dirnode* d);
int dirnodeHasUp(const dirnode* d);
int dirnodeHasDown(const dirnode* d);
dirnode* getRootOfDirnode(dirnode* d);
dirnode* getFirstUpOfDirnode(dirnode* d);
dirnode* getLastDownOfDirnode(dirnode* d);
int isEmptyDirnode(const dirnode* d);
int isNotEmptyDirnode(const dirnode* d);
void setSizeOfDirnode(dirnode* d, int size);
void addToDirnode(dirnode* child, dirnode* d);
void putElementAtDirnode(dirnode* child, int position, dirnode* d);
void insertElementAtDirnode(dirnode* child, int position, dirnode* d);
void removeElementAtDirnode(int position, dirnode* d, int cleanup, int deep);
dirnode* elementAtDirnode(int position, const dirnode* d);
void appendDirnode(const dirnode* source, dirnode* target);
void appendCopyDirnode(const dirnode* source, dirnode* target);
// A new node owned by the caller; with deep 1 a copy of the whole subtree.
dirnode* copyDirnode(const dirnode* d, int deep);
void printDirnode(const char* prefix, const dirnode* d, FILE* stream, int showNull);
void freeDirnode(dirnode* d, int deep);

}  // namespace zib
