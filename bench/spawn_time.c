/* Times whole runs of several commands, interleaved round by round so that
   every command sees the same machine: each run is posix_spawn with standard
   input from a file (or /dev/null), standard output and error to /dev/null,
   in a new session (no controlling terminal, so nothing opens /dev/tty), and
   the time is the wall clock from the spawn to the end of wait4.

   usage: spawn_time RUNS WARMUP INPUT COMMAND [ARGS...] [:: INPUT COMMAND [ARGS...]]...
   INPUT "-" is /dev/null. Prints one line per timed run:
   "<command index> <nanoseconds> <max RSS in KiB> <exit status> <CPU ns>",
   the CPU time being the child's user + system time. (The max RSS of a
   spawned child also counts the parent's, since the child starts in the
   parent's memory: use GNU time for memory.) */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

struct command {
  const char* input;
  char** argv;
};

static long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static long long cpu_ns(const struct rusage* usage) {
  return ((long long)usage->ru_utime.tv_sec + usage->ru_stime.tv_sec) * 1000000000LL +
         ((long long)usage->ru_utime.tv_usec + usage->ru_stime.tv_usec) * 1000LL;
}

static int run_once(const struct command* command, long long* elapsed, long* max_rss, long long* cpu) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const char* input = strcmp(command->input, "-") == 0 ? "/dev/null" : command->input;
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  long long start = now_ns();
  int failed = posix_spawn(&pid, command->argv[0], &actions, &attributes, command->argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    fprintf(stderr, "spawn_time: cannot start %s\n", command->argv[0]);
    exit(2);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) exit(2);
  *elapsed = now_ns() - start;
  *max_rss = usage.ru_maxrss;
  *cpu = cpu_ns(&usage);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: spawn_time RUNS WARMUP INPUT COMMAND [ARGS...] [:: ...]\n");
    return 2;
  }
  int runs = atoi(argv[1]);
  int warmup = atoi(argv[2]);
  struct command commands[32];
  int count = 0;
  for (int i = 3; i < argc && count < 32;) {
    commands[count].input = argv[i++];
    commands[count].argv = &argv[i];
    while (i < argc && strcmp(argv[i], "::") != 0) ++i;
    if (i < argc) argv[i++] = NULL; /* ends this command's argument list */
    ++count;
  }
  for (int round = -warmup; round < runs; ++round) {
    for (int c = 0; c < count; ++c) {
      long long elapsed, cpu;
      long max_rss;
      int status = run_once(&commands[c], &elapsed, &max_rss, &cpu);
      if (round >= 0) printf("%d %lld %ld %d %lld\n", c, elapsed, max_rss, status, cpu);
    }
  }
  return 0;
}
