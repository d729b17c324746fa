/*
 * Joins `dorva` to the documents folder's path, creates whatever folders on it are missing and
 * moves the process there. The environment gives the home folder, a settings file may redirect the
 * documents folder, and the first step that fails puts its line into `reason` and ends the
 * attempt. Folders already made by then stay.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files/practice_folder.h"

namespace dorva {
namespace {

constexpr std::size_t PATH_SIZE = 4096;

// The documents folder as xdg-user-dir names it: XDG_DOCUMENTS_DIR from
// user-dirs.dirs (a quoted absolute path, or one that starts with $HOME/),
// else the home folder itself.
bool documents_folder(const char* home, char* out) {
  char config[PATH_SIZE];
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  int length = config_home != nullptr && config_home[0] == '/'
                   ? std::snprintf(config, sizeof config, "%s/user-dirs.dirs", config_home)
                   : std::snprintf(config, sizeof config, "%s/.config/user-dirs.dirs", home);
  // Home is the answer until a line of the file replaces it, so a missing file or key needs no
  // case of its own.
  int written = std::snprintf(out, PATH_SIZE, "%s", home);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof config) return written > 0;
  std::FILE* file = std::fopen(config, "r");
  if (file == nullptr) return static_cast<std::size_t>(written) < PATH_SIZE;
  char line[PATH_SIZE];
  constexpr char KEY[] = "XDG_DOCUMENTS_DIR=\"";
  // The loop runs on after a match, so the last usable line wins. With home /home/u, the value
  // $HOME/Docs gives /home/u/Docs; a value of another form leaves `out` as it was.
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (std::strncmp(line, KEY, sizeof KEY - 1) != 0) continue;
    char* value = line + sizeof KEY - 1;
    char* close = std::strchr(value, '"');
    if (close == nullptr) continue;
    *close = '\0';
    if (std::strncmp(value, "$HOME/", 6) == 0) {
      written = std::snprintf(out, PATH_SIZE, "%s/%s", home, value + 6);
    } else if (std::strcmp(value, "$HOME") == 0) {
      written = std::snprintf(out, PATH_SIZE, "%s", home);
    } else if (value[0] == '/') {
      written = std::snprintf(out, PATH_SIZE, "%s", value);
    }
  }
  std::fclose(file);
  return written > 0 && static_cast<std::size_t>(written) < PATH_SIZE;
}

// mkdir -p: each missing folder of the path is made, for the user alone to
// write in as a new folder of the home usually is.
bool make_folders(char* path) {
  // Starting past the leading slash keeps the first cut from leaving an empty name. /home/u/dorva
  // is tried as /home, /home/u, then whole.
  for (char* slash = path + 1;; ++slash) {
    bool last = *slash == '\0';
    if (*slash != '/' && !last) continue;
    *slash = '\0';
    // EEXIST also comes back for a plain file of that name; the next mkdir or the final chdir then
    // fails.
    bool made = mkdir(path, 0755) == 0 || errno == EEXIST;
    // Put back before the failure return too, so that the caller's message shows the whole path;
    // errno is still mkdir's.
    if (!last) *slash = '/';
    if (!made) return false;
    if (last) return true;
  }
}

}  // namespace

bool enter_practice_folder(char* reason, std::size_t reason_size) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    std::snprintf(reason, reason_size, "no home folder (HOME is not set)");
    return false;
  }
  char folder[PATH_SIZE];
  char documents[PATH_SIZE];
  int length = 0;
  if (documents_folder(home, documents)) {
    length = std::snprintf(folder, sizeof folder, "%s/dorva", documents);
  }
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof folder) {
    std::snprintf(reason, reason_size, "the documents folder's name is too long");
    return false;
  }
  if (!make_folders(folder) || chdir(folder) != 0) {
    std::snprintf(reason, reason_size, "cannot use the practice folder %s: %s", folder, std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace dorva
