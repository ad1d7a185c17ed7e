#include "chooser/text_columns.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>

namespace zib {
namespace {

// One character of a text as it is drawn: `length` bytes of the text, shown as themselves or as '?'.
struct DisplayChar {
  int length;
  int width;
  int replaced;  // 1: shown as '?'
};

// The caller stops at the terminator first: a zero byte would count as a control byte of length 1
// and carry the walk past the end.
DisplayChar nextChar(const char* text, std::mbstate_t* state) {
  const unsigned char byte = static_cast<unsigned char>(*text);
  if (byte < 0x20 || byte == 0x7f) return {1, 1, 1};
  if (byte < 0x80) return {1, 1, 0};
  wchar_t wide = 0;
  const std::size_t length = std::mbrtowc(&wide, text, MB_LEN_MAX, state);
  // An invalid or cut-off sequence uses up just one byte, and the state is reset because a failed
  // decode leaves it unspecified. In UTF-8 the bytes C3 41 thus give '?' and then 'A'.
  if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2) ||
      length == 0) {
    *state = std::mbstate_t{};
    return {1, 1, 1};
  }
  const int width = wcwidth(wide);
  if (width < 0) return {static_cast<int>(length), 1, 1};
  return {static_cast<int>(length), width, 0};
}

void appendChar(std::string& out, const char* text, const DisplayChar& c) {
  if (c.replaced)
    out.push_back('?');
  else
    out.append(text, static_cast<std::size_t>(c.length));
}

}  // namespace

int textColumns(const char* text) {
  if (text == nullptr) return 0;
  std::mbstate_t state{};
  int columns = 0;
  while (*text != '\0') {
    const DisplayChar c = nextChar(text, &state);
    columns += c.width;
    text += c.length;
  }
  return columns;
}

std::string displaySlice(const char* text, int skipColumns, int maxColumns, int* columns) {
  std::string out;
  int taken = 0;
  if (text != nullptr) {
    std::mbstate_t state{};
    int skipped = 0;
    // Zero-width characters after a skipped character belong to it and go with it.
    while (*text != '\0') {
      const DisplayChar c = nextChar(text, &state);
      if (skipped >= skipColumns && (skipped == 0 || c.width > 0)) break;
      skipped += c.width;
      text += c.length;
    }
    // A wide character cut by the skip leaves blanks in its columns past the cut, so that the rest
    // stands in the columns it has in the whole text.
    taken = std::min(std::max(skipped - skipColumns, 0), std::max(maxColumns, 0));
    out.append(static_cast<std::size_t>(taken), ' ');
    while (*text != '\0') {
      const DisplayChar c = nextChar(text, &state);
      if (taken + c.width > maxColumns) break;
      appendChar(out, text, c);
      taken += c.width;
      text += c.length;
    }
  }
  if (columns != nullptr) *columns = taken;
  return out;
}

int byteAtColumn(const char* text, int column) {
  if (text == nullptr) return -1;
  std::mbstate_t state{};
  int at = 0;
  for (const char* p = text; *p != '\0' && at <= column;) {
    const DisplayChar c = nextChar(p, &state);
    if (at == column && c.width > 0) return static_cast<int>(p - text);
    at += c.width;
    p += c.length;
  }
  return -1;
}

int lastCharacterStart(const char* text) {
  if (text == nullptr) return 0;
  std::mbstate_t state{};
  const char* last = text;
  for (const char* p = text; *p != '\0';) {
    last = p;
    p += nextChar(p, &state).length;
  }
  return static_cast<int>(last - text);
}

std::string displayForm(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  std::mbstate_t state{};
  while (*text != '\0') {
    const DisplayChar c = nextChar(text, &state);
    appendChar(out, text, c);
    text += c.length;
  }
  return out;
}

std::string stdoutForm(const char* text) {
  if (text == nullptr) return std::string();
  if (stdoutIsTerminal()) return displayForm(text);
  return text;
}

int stdoutIsTerminal() { return isatty(fileno(stdout)); }

}  // namespace zib
