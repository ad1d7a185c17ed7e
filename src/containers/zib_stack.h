#pragma once
// The directory-stack record: a ring of at most `maxsize` directory texts.
#include <cstdio>

#include "containers/text.h"

namespace zib {

struct ZibStack {
  int maxsize;    // capacity of the ring
  int lastadded;  // slot filled last
  int current;    // slot the stack is positioned at
  text* dir;      // exactly `size` slots, null when empty
  int size;
};

ZibStack* ZibStackNew(int maxsize);
int getMaxsizeOfZibStack(const ZibStack* w);
int getLastaddedOfZibStack(const ZibStack* w);
int getCurrentOfZibStack(const ZibStack* w);
text* getDirOfZibStack(const ZibStack* w);
int getSizeOfZibStackDir(const ZibStack* w);
ZibStack* setMaxsizeOfZibStack(int value, ZibStack* w);
ZibStack* setLastaddedOfZibStack(int value, ZibStack* w);
ZibStack* setCurrentOfZibStack(int value, ZibStack* w);
int isEmptyZibStackDir(const ZibStack* w);
int isNotEmptyZibStackDir(const ZibStack* w);
void setSizeOfZibStackDir(ZibStack* w, int size);
void addToZibStackDir(text t, ZibStack* w);
void putElementAtZibStackDir(text t, int position, ZibStack* w);
void insertElementAtZibStackDir(text t, int position, ZibStack* w);
void removeElementAtZibStackDir(int position, ZibStack* w, int cleanup);
text elementAtZibStackDir(int position, const ZibStack* w);
void appendZibStackDir(const ZibStack* source, ZibStack* target);
void appendCopyZibStackDir(const ZibStack* source, ZibStack* target);
ZibStack* copyZibStack(const ZibStack* w, int deep);
void printZibStack(const char* prefix, const ZibStack* w, FILE* stream, int showNull);
void freeZibStack(ZibStack* w, int cleanup);

}  // namespace zib
