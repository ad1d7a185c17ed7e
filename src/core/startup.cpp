// Start-up of a run: message catalogue, locale, home directory and data-file names, the lists, the ban file
// and the environment lists; and the ordinary end that frees them.
#include "core/startup.h"

#include <pwd.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "build_settings.h"
#include "containers/i18n.h"
#include "core/drive_prefix.h"
#include "core/tree_data.h"
#include "core/version_usage.h"
#include "paths/fixpath.h"
#include "paths/path_limits.h"
#include "paths/path_rules.h"

namespace zib {

namespace {

// The longest home value taken: the names of the data files are made behind it.
constexpr int kMaxHomeLength = 1008;
// The longest entry of a ';'-separated value taken: framed by the two '*' of a filter, it still fits a path.
constexpr int kMaxEnvEntryLength = kMaxPathLength - 2;

// A copy of `value` in `buffer` (kStateBufferSize bytes), normalised. The caller has checked the length.
void copyNormalised(char* buffer, const char* value) {
  std::snprintf(buffer, kStateBufferSize, "%s", value);
  zib_fixpath(buffer, kStateBufferSize);
}

void setUpCatalogue(RunState& state) {
  const char* value = std::getenv("ZIBLOCALEDIR");
  if (value == nullptr) {
    std::snprintf(state.localeDir, kStateBufferSize, "%s", kDefaultLocaleDir);
  } else if (std::strlen(value) > kMaxStatePathLength) {
    // The domain is not bound yet, so this message always comes out in English.
    std::fprintf(stderr, "%s", _("Zib: error: Value of environment variable ZIBLOCALEDIR is too long.\n"));
    state.localeDir[0] = '\0';
  } else {
    copyNormalised(state.localeDir, value);
  }
  std::setlocale(LC_ALL, "");
  bindtextdomain("zib", state.localeDir);
  textdomain("zib");
}

// The home directory of the user's entry in the password database, for runs without ZIBHOME and HOME
// (cron jobs, service managers): the root of a Linux system is no writable home. Null when there is none.
const char* homeFromPasswordDatabase() {
  const passwd* entry = getpwuid(getuid());
  if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] == '\0') return nullptr;
  return entry->pw_dir;
}

void nameDataFiles(RunState& state, const char* base, const char* goAndStackBase) {
  std::snprintf(state.treeFile, kStateBufferSize, "%s/treedata.zib", base);
  std::snprintf(state.extraFile, kStateBufferSize, "%s/extra.zib", base);
  std::snprintf(state.banFile, kStateBufferSize, "%s/ban.zib", base);
  std::snprintf(state.aliasFile, kStateBufferSize, "%s/alias.zib", base);
  std::snprintf(state.goFile, kStateBufferSize, "%s/zib.go", goAndStackBase);
  std::snprintf(state.stackFile, kStateBufferSize, "%s/stack.zib", goAndStackBase);
}

// Next::fail after the message when the home value is too long.
Next setUpHome(RunState& state) {
  const char* value = std::getenv("ZIBHOME");
  if (value == nullptr) value = std::getenv("HOME");
  if (value == nullptr) value = homeFromPasswordDatabase();
  if (value == nullptr) {
    // No home at all: the data files lie at the root of the current drive, the go script and the stack
    // file at the root of drive c: where there are drives.
    state.keepDrive = 0;
    std::snprintf(state.homeDir, kStateBufferSize, "/");
    nameDataFiles(state, "", pathRules().drives ? "c:" : "");
    return Next::goOn;
  }
  if (std::strlen(value) > kMaxHomeLength) {
    std::fprintf(stderr, "%s", _("Zib: error: Value of environment variable HOME or ZIBHOME is too long.\n"));
    return Next::fail;
  }
  state.keepDrive = 1;
  copyNormalised(state.homeDir, value);
  // The data files are read and written also after the run has left the start directory (a scan's walk,
  // -m, the change into the chosen directory): a relative home is made absolute once, here. A home too
  // long for that is too long as the value above.
  if (anchorAtStartDir(state.homeDir) == -2 || std::strlen(state.homeDir) > kMaxHomeLength) {
    std::fprintf(stderr, "%s", _("Zib: error: Value of environment variable HOME or ZIBHOME is too long.\n"));
    return Next::fail;
  }
  nameDataFiles(state, state.homeDir, state.homeDir);
  return Next::goOn;
}

Next setUpUsersHome(RunState& state) {
  const char* value = std::getenv("ZIBUSERSHOME");
  if (value == nullptr) {
    // Other users' homes: "//users" under DOS, "//home" on Linux; the default is not normalised.
    std::snprintf(state.usersHome, kStateBufferSize, "%s", pathRules().drives ? "//users" : "//home");
    return Next::goOn;
  }
  if (std::strlen(value) > kMaxStatePathLength) {
    std::fprintf(stderr, "%s", _("Zib: error: Value of environment variable ZIBUSERSHOME is too long.\n"));
    return Next::fail;
  }
  copyNormalised(state.usersHome, value);
  return Next::goOn;
}

void makeLists(RunState& state) {
  state.perfect = namesetNew();
  state.wild = namesetNew();
  state.extraTreeFiles = namesetNew();
  state.banned = namesetNew();
  state.relativeTreeFiles = namesetNew();
  state.excluded = namesetNew();
  state.filters = namesetNew();
  state.stack = ZibStackNew(10);
}

// Adds each entry of a ';'-separated value, framed by `before` and `after`, normalised, to `list`.
void addEnvEntries(nameset* list, const char* value, const char* before, const char* after) {
  if (value == nullptr) return;
  const char* entry = value;
  while (*entry != '\0') {
    std::size_t length = std::strcspn(entry, ";");
    if (length > 0 && length <= kMaxEnvEntryLength) {
      char buffer[kStateBufferSize];
      std::snprintf(buffer, sizeof buffer, "%s%.*s%s", before, static_cast<int>(length), entry, after);
      zib_fixpath(buffer, sizeof buffer);
      addToNamesetArray(textNew(buffer), list);
    }
    entry += length;
    if (*entry == ';') entry++;
  }
}

// The end of the last ".." component of the normalised `path`, or null when it has none.
const char* endOfLastDotDot(const char* path) {
  const char* end = nullptr;
  for (const char* p = std::strstr(path, "/.."); p != nullptr; p = std::strstr(p + 1, "/..")) {
    if (p[3] == '/' || p[3] == '\0') end = p + 3;
  }
  return end;
}

// Replaces the part of the absolute `path` (a path buffer) up to its last ".." by the canonical path of
// the directory that part leads to, so that "start/../sib" shows as the sibling it names, and the tree of
// a relative file holds no ".." node. Where that directory cannot be entered or its path does not fit,
// `path` stays as it is: it still names the same file.
void resolveDotDots(char* path) {
  const char* end = endOfLastDotDot(path);
  if (end == nullptr) return;
  std::string leading(path, static_cast<std::size_t>(end - path));
  char canonical[kPathBufferSize];
  const int keepDrive = 1;
  if (canonicalDirPath(leading.c_str(), canonical, &keepDrive) != 0) return;
  char joined[kStateBufferSize];
  int length = std::snprintf(joined, sizeof joined, "%s%s", canonical, end);
  if (length < 0 || length > kMaxPathLength) return;
  zib_fixpath(joined, kStateBufferSize);
  std::snprintf(path, kStateBufferSize, "%s", joined);
}

}  // namespace

int anchorAtStartDir(char* name) {
  if (name[0] == '/' || hasDrivePrefix(name)) return 0;
  char dir[kStateBufferSize];
  if (readCurrentDir(dir, kStateBufferSize) != 0) return -1;
  zib_fixpath(dir, kStateBufferSize);
  // A root ("/", "c:/") already ends in the separator.
  const char* separator = dir[0] != '\0' && dir[std::strlen(dir) - 1] == '/' ? "" : "/";
  char joined[kStateBufferSize];
  int length = std::snprintf(joined, sizeof joined, "%s%s%s", dir, separator, name);
  if (length < 0 || length > kMaxPathLength) return -2;
  zib_fixpath(joined, kStateBufferSize);
  resolveDotDots(joined);
  std::snprintf(name, kStateBufferSize, "%s", joined);
  return 0;
}

void addPathsFromEnv(nameset* list, const char* value) { addEnvEntries(list, value, "", ""); }

void addFiltersFromEnv(nameset* filters, const char* value) { addEnvEntries(filters, value, "*", "*"); }

Next startUp(RunState& state) {
  // Every flag from the value it starts from in the record's declaration.
  state = RunState{};
  setUpCatalogue(state);
  if (std::getenv("PDC_ORIGINAL_COLORS") == nullptr) {
    static char colours[] = "PDC_ORIGINAL_COLORS=1";
    putenv(colours);
  }
  if (setUpHome(state) == Next::fail) return Next::fail;
  std::snprintf(state.scanDir, kStateBufferSize, "%s", state.homeDir);
  state.dirArg[0] = '\0';
  state.target[0] = '\0';
  state.driveText[0] = '\0';
  makeLists(state);
  loadTreeFile(state.banFile, state.banned, 1);
  addPathsFromEnv(state.excluded, std::getenv("ZIBEXCLUDE"));
  addPathsFromEnv(state.banned, std::getenv("ZIBBAN"));
  addFiltersFromEnv(state.filters, std::getenv("ZIBFILTER"));
  return setUpUsersHome(state);
}

void endRun(RunState& state) {
  freeMainLists(state.perfect, state.wild, state.extraTreeFiles, state.banned, state.relativeTreeFiles,
                state.stack, state.excluded);
  if (state.filters != nullptr) freeNameset(state.filters, 1);
  state.perfect = state.wild = state.extraTreeFiles = state.banned = nullptr;
  state.relativeTreeFiles = state.excluded = state.filters = nullptr;
  state.stack = nullptr;
  state.stackDir = nullptr;
}

}  // namespace zib
