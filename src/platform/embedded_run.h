/* A run of VESK inside another program's process, with no process of its
   own: the bash builtin (src/bash_builtin.c) makes one per use of `vesk`.
   Plain C, so that code written against another program's C headers can
   call it.

   A run inside the caller changes nothing in the process that outlives
   it: the terminal, the signal actions and the descriptors are as before,
   and every end of the run (the statements' end, an error, a help screen,
   the quit key, an interrupt) returns here with its exit code.  The master
   environment is the caller's exported variables, held in memory, as under
   the shell integration; the changes of a run that came to its end go back
   through `apply`. */
#ifndef VESK_PLATFORM_EMBEDDED_RUN_H_
#define VESK_PLATFORM_EMBEDDED_RUN_H_

#ifdef __cplusplus
extern "C" {
#endif

struct vesk_run {
  int argc;
  char **argv;              /* argv[0]: the name the run was called by */
  char **environment;       /* "NAME=value" texts, null-terminated */
  const char *program_path; /* the host path that stands for the program */
  /* VESK_ENVSIZE when the shell has it set but not exported: the shell
     function hands it to the program either way.  Null otherwise. */
  const char *envsize;
  /* Asked when a system call was interrupted by a signal: the exit code
     that ends the run at once (no changes are applied then), or 0 to go
     on. */
  int (*interrupted)(void);
  /* Applies one change of a completed run: `value` is null for a
     variable removed.  Only valid shell names come here; others are
     skipped with a warning, as by the shell integration. */
  void (*apply)(const char *name, const char *value);
};

/* Runs the statements as the program would; answers the exit code. */
int vesk_run_embedded(const struct vesk_run *run);

#ifdef __cplusplus
}
#endif

#endif /* VESK_PLATFORM_EMBEDDED_RUN_H_ */
