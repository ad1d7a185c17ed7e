#pragma once
// A growable list of texts, kept at exactly its element count.
#include <cstdio>

#include "containers/text.h"

namespace zib {

struct nameset {
  text* array;  // exactly `size` slots, null when empty
  int size;
};

nameset* namesetNew();
text* getArrayOfNameset(const nameset* n);
int getSizeOfNamesetArray(const nameset* n);
int isEmptyNamesetArray(const nameset* n);
int isNotEmptyNamesetArray(const nameset* n);
void setSizeOfNamesetArray(nameset* n, int size);
void addToNamesetArray(text t, nameset* n);
void putElementAtNamesetArray(text t, int position, nameset* n);
void insertElementAtNamesetArray(text t, int position, nameset* n);
void removeElementAtNamesetArray(int position, nameset* n, int cleanup);
// The element, still owned by the list; null outside 0 to size - 1.
text elementAtNamesetArray(int position, const nameset* n);
void appendNamesetArray(const nameset* source, nameset* target);
void appendCopyNamesetArray(const nameset* source, nameset* target);
// A new list owned by the caller; with deep 1 it owns fresh copies of the texts.
nameset* copyNameset(const nameset* n, int deep);
void printNameset(const char* prefix, const nameset* n, FILE* stream, int showNull);
void freeNameset(nameset* n, int cleanup);

}  // namespace zib
