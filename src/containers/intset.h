#pragma once
// A growable list of ints, kept at exactly its element count.
#include <cstdio>

namespace zib {

struct intset {
  int* array;  // exactly `size` slots, null when empty
  int size;
};

intset* intsetNew();
int* getArrayOfIntset(const intset* i);
int getSizeOfIntset(const intset* i);
int isEmptyIntset(const intset* i);
int isNotEmptyIntset(const intset* i);
void setSizeOfIntset(intset* i, int size);
void addToIntset(int value, intset* i);
void putElementAtIntset(int value, int position, intset* i);
void insertElementAtIntset(int value, int position, intset* i);
void removeElementAtIntset(int position, intset* i);
// 0 outside 0 to size - 1.
int elementAtIntset(int position, const intset* i);
void appendIntset(const intset* source, intset* target);
// A new list owned by the caller.
intset* copyIntset(const intset* i);
void printIntset(const char* prefix, const intset* i, FILE* stream, int showNull);

}  // namespace zib
