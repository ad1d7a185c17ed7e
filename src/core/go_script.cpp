#include "core/go_script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "containers/i18n.h"
#include "core/run_state.h"
#include "paths/file_rewrite.h"
#include "paths/fs.h"

namespace zib {
namespace {

// Characters that bash would act on in an unquoted word. The first seventeen are the traditional
// set; braces, tilde, hash and bang would start brace, tilde or history expansion or a comment.
constexpr const char* kBackslashed = "\"$&'()*;<>?[\\] `|{}~#!";

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Appends `c` as $'\ooo': bash's ANSI-C quoting gives back exactly that byte, where a backslash
// before a newline would join lines and a bare tab would split the word.
void appendAnsiC(std::string* out, unsigned char c) {
  char octal[8];
  std::snprintf(octal, sizeof octal, "$'\\%03o'", c);
  out->append(octal);
}

// The directory part of `goFile` that must exist for the script to be written, or empty when the
// name holds no '/'. A script at the root needs the root.
std::string scriptDirectory(const char* goFile) {
  const char* slash = std::strrchr(goFile, '/');
  if (!slash) return std::string();
  if (slash == goFile) return std::string("/");
  return std::string(goFile, slash - goFile);
}

void makeScriptDirectory(const char* goFile) {
  std::string dir = scriptDirectory(goFile);
  if (dir.empty() || zib_isdir(dir.c_str()) == 0) return;
  if (zib_mkdir(dir.c_str(), 0777) == 0)
    std::fprintf(stderr, _("Zib: creating directory %s\n"), dir.c_str());
  else
    std::fprintf(stderr, _("Zib: error: Permission denied to create directory %s\n"), dir.c_str());
}

// A BASH value with a line break would turn the rest of its first line into a command.
bool bashLineIsSafe(const char* bash) {
  return std::strchr(bash, '\n') == nullptr && std::strchr(bash, '\r') == nullptr;
}

// Replaces `goFile` whole with `content`; 0 done, -1 after a message: the write-access message when the
// file cannot be made, the failed write (a full disk) with its reason when it cannot be filled.
int replaceScript(const char* goFile, const std::string& content) {
  return rewriteFile(goFile, [&content](FILE* out) {
    // The script is made whole beforehand, so it goes out in one write, through no stream buffer.
    std::setvbuf(out, nullptr, _IONBF, 0);
    std::fwrite(content.data(), 1, content.size(), out);
    return true;
  });
}

}  // namespace

text escapeForShell(const char* path) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; p++) {
    if (isControl(*p)) {
      appendAnsiC(&out, *p);
      continue;
    }
    if (std::strchr(kBackslashed, *p)) out.push_back('\\');
    out.push_back(static_cast<char>(*p));
  }
  // An empty word would make cd go home.
  if (out.empty()) out = "''";
  return textNew(out.c_str());
}

void writeGoScript(const char* goFile, const int* changeDrive, const char* driveText,
                   const char* directory, int enabled) {
  if (enabled == 0) return;
  makeScriptDirectory(goFile);
  std::string content;
  const char* bash = std::getenv("BASH");
  if (bash && bashLineIsSafe(bash)) content.append("#!").append(bash).append("\n");
  if (changeDrive && *changeDrive != 0) content.append("cd ").append(driveText).append(" ; ");
  content.append("cd ").append(directory).append("\n");
  replaceScript(goFile, content);
}

void writeIdleGoScript(const char* goFile, int changeDrive, const char* driveText, int enabled) {
  if (enabled == 0) return;
  std::string content = "\n";
  if (changeDrive == 1) content = std::string("cd ") + driveText + "\n";
  if (replaceScript(goFile, content) != 0) std::exit(kExitOk);
}

}  // namespace zib
