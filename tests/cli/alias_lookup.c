/* Preloaded into dorva by file_names.sh: openat answers to other names as a
 * case-insensitive mount does (vfat's 8.3 short aliases, a case fold beyond
 * a to z). DORVA_ALIASES holds "ASKED=LISTED" pairs separated by '/': an
 * openat of ASKED opens the entry LISTED. The directory's listing is left as
 * it is, as on such a mount, where the alias is never listed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/statfs.h>
#include <sys/types.h>

int openat(int directory, const char *path, int flags, ...) {
  static int (*real_openat)(int, const char *, int, ...);
  if (real_openat == NULL) real_openat = (int (*)(int, const char *, int, ...))dlsym(RTLD_NEXT, "openat");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = (mode_t)va_arg(arguments, int);
    va_end(arguments);
  }
  static char listed[256];
  const char *pairs = getenv("DORVA_ALIASES");
  size_t length = strlen(path);
  while (pairs != NULL && *pairs != '\0') {
    const char *end = strchr(pairs, '/');
    size_t size = end != NULL ? (size_t)(end - pairs) : strlen(pairs);
    const char *equals = memchr(pairs, '=', size);
    if (equals != NULL && (size_t)(equals - pairs) == length && memcmp(pairs, path, length) == 0 &&
        size - length - 1 < sizeof listed) {
      memcpy(listed, equals + 1, size - length - 1);
      listed[size - length - 1] = '\0';
      path = listed;
      break;
    }
    pairs = end != NULL ? end + 1 : NULL;
  }
  return real_openat(directory, path, flags, mode);
}

/* statfs says vfat (its type, 0x4d44), as on such a mount: dorva then reads
 * the listing rather than trusting a lookup. */
#define VFAT_TYPE 0x4d44

int fstatfs(int fd, struct statfs *place) {
  static int (*real_fstatfs)(int, struct statfs *);
  if (real_fstatfs == NULL) real_fstatfs = (int (*)(int, struct statfs *))dlsym(RTLD_NEXT, "fstatfs");
  int result = real_fstatfs(fd, place);
  if (result == 0 && getenv("DORVA_ALIASES") != NULL) place->f_type = VFAT_TYPE;
  return result;
}
