// The tree choices of the driver (-g, -gd, -ga): the tree of all tree-data files of the run when no name is
// given, and the tree of several matches.
#include "core/tree_choices.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "browser/browser_loop.h"
#include "browser/tree_build.h"
#include "browser/tree_lines.h"
#include "containers/i18n.h"
#include "core/choose_change.h"
#include "core/tree_data.h"
#include "paths/fixpath.h"
#include "paths/fs.h"

namespace zib {

namespace {

// The trees of the run: each is built at most once and kept to the end of the process.
dirnode* allFilesTree = nullptr;
dirnode* matchesTree = nullptr;

// The directory of a relative tree-data file as the matcher forms it: the name up to and including its last
// '/', empty when it has none.
int prefixLength(const char* file) {
  const char* slash = std::strrchr(file, '/');
  return slash == nullptr ? 0 : static_cast<int>(slash - file) + 1;
}

// Adds every non-empty line of the relative tree-data file `file`, put behind the file's directory and
// normalised, to `list`. A line that would not fit a path with its prefix is left out with a message; a
// file that cannot be opened or read is reported as the other tree-data files are.
void loadRelativeTreeFile(const char* file, nameset* list) {
  FILE* stream = zib_fopen(file, "r");
  if (stream == nullptr) {
    std::fprintf(stderr, _("Zib: error: Permission denied to open file %s\n"), file);
    return;
  }
  int prefix = prefixLength(file);
  char line[kPathBufferSize];
  while (!std::feof(stream) && !std::ferror(stream)) {
    int length = zib_getline(line, kPathBufferSize, stream);
    if (length == 0) continue;
    if (prefix + length > kMaxWordLength) {
      std::fprintf(stderr, _("Zib: error: %.*s%s is longer than %d characters and is left out.\n"), prefix, file,
                   line, kMaxWordLength);
      continue;
    }
    char path[kStateBufferSize];
    std::snprintf(path, sizeof path, "%.*s%s", prefix, file, line);
    zib_fixpath(path, sizeof path);
    addToNamesetArray(textNew(path), list);
  }
  if (std::ferror(stream)) {
    std::fprintf(stderr, _("Zib: error: reading file %s failed: %s\n"), file, std::strerror(errno));
  }
  std::fclose(stream);
}

nameset* loadAllTreeFiles(const RunState& state) {
  nameset* list = namesetNew();
  if (state.useDefaultTreeFile) loadTreeFile(state.treeFile, list, 0);
  loadTreeFile(state.extraFile, list, 1);
  for (int i = 0; i < state.extraTreeFiles->size; i++) loadTreeFile(state.extraTreeFiles->array[i], list, 0);
  for (int i = 0; i < state.relativeTreeFiles->size; i++) {
    loadRelativeTreeFile(state.relativeTreeFiles->array[i], list);
  }
  return list;
}

}  // namespace

Next chooseFromAllTreeFiles(RunState& state) {
  nameset* list = loadAllTreeFiles(state);
  dirnode* tree = allFilesTree = newTreeRoot();
  buildTreeFromNameset(list, tree);
  layoutTree(tree);
  freeNameset(list, 1);
  if (state.graphics & 2) {
    dumpTree(tree);
    writeIdleScriptWithDrive(state);
    return Next::endRun;
  }
  text chosen = browseTree(tree, &state.keepDrive, state.ignoreCase, state.graphics);
  if (chosen == nullptr) {
    writeIdleScriptWithDrive(state);
    return Next::endRun;
  }
  addToNamesetArray(textNew(chosen), state.perfect);
  return Next::goOn;
}

int chooseMatchInTree(RunState& state, nameset* list) {
  dirnode* tree = matchesTree = newTreeRoot();
  buildTreeFromNameset(list, tree);
  layoutTree(tree);
  text chosen = browseTree(tree, &state.keepDrive, state.ignoreCase, state.graphics);
  if (chosen == nullptr || std::strlen(chosen) >= kStateBufferSize) {
    writeIdleScriptWithDrive(state);
    return -1;
  }
  std::snprintf(state.target, kStateBufferSize, "%s", chosen);
  return 0;
}

}  // namespace zib
