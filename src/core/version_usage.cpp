/*
 * Writes the program's self-descriptions to standard output and releases the main lists at the end
 * of a run. The report functions keep no state: each sends its fixed texts through the `_` lookup
 * and fills in build constants, the locale directory or the character set as it goes. Curses is
 * included for its version and wide-character macros alone; no curses function is called, so no
 * screen has to be set up first. The clean-up at the end is independent of the printing.
 */
#include "core/version_usage.h"

#include <cstdio>
#include <curses.h>
#include <string>

#include "build_settings.h"
#include "containers/i18n.h"
#include "paths/charset.h"

namespace zib {
namespace {

// Shared by the version report and the licence notice. The usage text carries its own heading
// inside a larger message, so a change of wording here has to be repeated there. A translation
// must keep both %s, in this order.
void printBanner() { std::printf(_("zib %s (%s) - Ombrel\n"), kVersion, kBuildDate); }

// Completes a line its caller has begun: after "Interface: " the plain branch yields "Interface:
// curses".
void printCursesLine() {
#ifdef NCURSES_VERSION
  // The macro comes from the curses header, so this is the version compiled against, which can
  // differ from that of a shared library loaded at run time.
  std::printf(_("ncurses %s\n"), NCURSES_VERSION);
#else
  std::fputs(_("curses\n"), stdout);
#endif
}

// The program takes names as the locale's characters (wide curses, display widths) when it is
// built against the wide-character curses library.
void printUnicodeLine() {
#if defined(NCURSES_WIDECHAR) && NCURSES_WIDECHAR
  // Settled at compile time, whatever the locale: a UTF-8 locale can be reported just above a
  // "Without Unicode support." line. A macro defined as 0 counts as without.
  std::fputs(_("With Unicode support.\n"), stdout);
#else
  std::fputs(_("Without Unicode support.\n"), stdout);
#endif
}

}  // namespace

// `localeDir` goes straight to a %s and so must not be null.
void printVersion(const char* localeDir) {
  printBanner();
  std::fputs(_("Chdir for Dos and Unix.\n\n"), stdout);
  std::fputs(_("Linux version.\n"), stdout);
  std::fputs(_("This version is for Linux bash.\n"), stdout);
  std::fputs(_("Interface: "), stdout);
  printCursesLine();
  std::fputs(_("Native language support included.\n"), stdout);
  std::printf(_("LOCALEDIR=%s\n"), localeDir);
  // Inside this namespace the name resolves to the query in paths/charset.h, not to the C
  // library's. A locale named "C" has no '.', so it prints US-ASCII.
  std::printf(_("Current locale uses %s encoding.\n"), nl_langinfo(CODESET));
  printUnicodeLine();
  std::fputs("\n", stdout);
  std::fputs(_("Download the latest executables and sources from:\n"), stdout);
  // The newline is part of the lookup key, so a catalogue entry for the address must end with it
  // too. The named string keeps the text alive while it is printed.
  std::string address = std::string(kDownloadUrl) + "\n";
  std::fputs(_(address.c_str()), stdout);
}

void printLicense() {
  printBanner();
  std::fputs(_("Chdir for Dos and Unix.\n"), stdout);
  // The whole notice is one message: changing a single character changes the key under which its
  // translation is found.
  std::fputs(_("\n"
               "This program is free software: you can redistribute it and/or modify it under the\n"
               "terms of the GNU General Public License as published by the Free Software\n"
               "Foundation, either version 3 of the License, or (at your option) any later version.\n"
               "\n"
               "This program is distributed in the hope that it will be useful, but WITHOUT ANY\n"
               "WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A\n"
               "PARTICULAR PURPOSE. See the GNU General Public License for more details.\n"
               "\n"
               "The full text of the license is in the file LICENSE at the root of the sources.\n"),
             stdout);
}

void printUsage() {
  // This part is a printf format because of the version and date; a literal percent sign added
  // here must be written %%.
  std::printf(_("zib  %s  (%s) - Ombrel\n"
                "Usage: zib [-a[a]] [-A <path>] [-b] [-c] [-d <drive>] [-e[e]] [-E <path>]\n"
                "       [-f <treefile>] [-g[a|d]] [-G <path>] [-h] [-i] [-j] [-k] [-l <alias>]\n"
                "       [-[m|M] <dir>] [-n <path>] [-N] [-o[d]] [-q] [-[r|rmtree] <dir>] [-s]\n"
                "       [-S <path>] [-t] [-u <user>] [-v] [-V] [-w] [-x <path>] [-xf <file>]\n"
                "       [-z #] [-[#]] [+[#]] [=] [drive:][dir]\n"
                "\n"
                "  [dir]   (partial) name of directory to change to.\n"
                "          Wildcards *, ? and [SET] are supported!\n"
                "\n"),
              kVersion, kBuildDate);
  // The option list is a separate message sent by fputs, where a percent sign needs no doubling.
  std::fputs(_(
      "options:\n"
      "  -a             Add current path to treefile\n"
      "  -aa            Add current and all parent paths to treefile\n"
      "  -A             Add tree from <path>\n"
      "  -b             Ban current path\n"
      "  -c             direct CD mode\n"
      "  -d             set <drive> for stack & go files (DOS)\n"
      "  -e             add current path to Extra treefile\n"
      "  -ee            add current and all parent paths to Extra treefile\n"
      "  -E             add tree from <path> to Extra treefile\n"
      "  -f             use extra treeFile\n"
      "  +f             add extra treeFile\n"
      "  -g             Graphics\n"
      "  -ga            Graphics, alternative navigation\n"
      "  -gd            Graphics, dump tree\n"
      "  -G             set path Go-script\n"
      "  -GN            No Go-script\n"
      "  -h, --help     show this Help\n"
      "  -i             Ignore case\n"
      "  +i             Regard case\n"
      "  -j             Just go mode\n"
      "  -K             Colors\n"
      "  -k             Keep paths\n"
      "  -l             aLias current directory\n"
      "  -L             print software License\n"
      "  -m             Make <dir>, add to treefile\n"
      "  -M             Make <dir>, add to extra treefile\n"
      "  -n             use relative treefile in <path>\n"
      "  +n             add relative treefile in <path>\n"
      "  -N             use Numbers\n"
      "  -o             use stdOut\n"
      "  -od            dump matches\n"
      "  -q             Quieter operation\n"
      "  -r             Remove <dir>\n"
      "  -rmtree        Remove <dir> recursive\n"
      "  -s             Scan disk from $HOME\n"
      "  -S             Scan disk from <path>\n"
      "  +S             Scan disk from <path>, create relative treefile\n"
      "  -u             use <user> treefile\n"
      "  +u             add <user> treefile\n"
      "  -v, --verbose  Verbose operation\n"
      "  -V, --version  print Version info\n"
      "  -w             Wild matching only\n"
      "  -x             eXclude <path> during disk scan\n"
      "  -xf            eXclude paths from <file>\n"
      "  -z             set max stack siZe\n"
      "  -              Push dir (# times)\n"
      "  +              Pop dir (# times)\n"
      "  =              Show stack\n"),
             stdout);
  std::fputs(_("This version is for Linux bash.\n"), stdout);
}

// The pointers are passed by value, so the caller's own variables still hold the old addresses
// afterwards and must not be used. No list may be passed twice, since each argument is freed
// separately.
int freeMainLists(nameset* perfect, nameset* wild, nameset* extraTreeFiles, nameset* banned,
                  nameset* relativeTreeFiles, ZibStack* stack, nameset* excluded) {
  freeNameset(perfect, 1);
  freeNameset(wild, 1);
  freeNameset(extraTreeFiles, 1);
  freeNameset(banned, 1);
  freeNameset(relativeTreeFiles, 1);
  freeZibStack(stack, 1);
  freeNameset(excluded, 1);
  return 0;
}

}  // namespace zib
