/* A run of VESK inside another program's process, with no process of its
   own: the bash builtin (src/hosts/bash_builtin.c) and the zsh module
   (src/hosts/zsh_module.c) make one per use of `vesk`.  Plain C, so that code
   written against another program's C headers can call it.

   A run inside the caller changes nothing in the process that outlives
   it: the terminal, the signal actions and the descriptors are as before,
   and every end of the run (the statements' end, an error, a help screen,
   the quit key, an interrupt, a reader of its output that has gone)
   returns here with its exit code.  The master environment is the
   caller's exported variables, held in memory, as under the shell
   integration.

   The changes of a run that came to its end come back as plain C data,
   which the caller applies after vesk_run_embedded has returned: by then
   the run has ended and released everything it held, so a shell that
   jumps out of an assignment of its own (bash's longjmp on an error) can
   jump over no frame of the run. */
#ifndef VESK_HOSTS_EMBEDDED_RUN_H_
#define VESK_HOSTS_EMBEDDED_RUN_H_

#ifdef __cplusplus
extern "C" {
#endif

struct vesk_change {
  const char *name;
  const char *value;
};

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
  /* Filled by the run: the changes of a run that came to its end, in
     order, for the caller to apply (`value` null for a variable removed).
     Only valid shell names come here; others were skipped with a warning,
     as by the shell integration.  Released with vesk_run_release. */
  struct vesk_change *changes;
  int change_count;
};

/* Runs the statements as the program would; answers the exit code. */
int vesk_run_embedded(struct vesk_run *run);

/* Frees the changes of a run (harmless when there are none). */
void vesk_run_release(struct vesk_run *run);

/* A value is stored only as text.  A shell variable under which the shell
   evaluates what is assigned (bash's and zsh's integers, zsh's floats) or
   assigns elsewhere (a name reference) takes no change: the caller refuses
   it with a warning, and the call ends with VESK_REFUSED_CODE.  Only a
   plain decimal integer, which the shell stores as it stands, goes into a
   numeric variable. */
enum vesk_refusal { VESK_NUMERIC_VARIABLE = 1, VESK_NAME_REFERENCE = 2 };
#define VESK_REFUSED_CODE 255

/* Whether `value` is a plain decimal integer: an optional "-", then 1 to
   18 digits without a leading 0 ("0" itself is one). */
int vesk_plain_integer(const char *value);

/* Refuses the changes of the run that `refusal` names a reason for (it
   answers 0 for a change the shell may take): each with its warning, its
   name set to null so that it is not applied.  Answers `status`, or
   VESK_REFUSED_CODE when a change was refused. */
int vesk_refuse_changes(struct vesk_run *run,
                        int (*refusal)(const char *name, const char *value), int status);

/* Puts the terminal back as it was before the run when a run is reading
   keys (raw mode), with a line end after a field; nothing otherwise.  For
   a caller that ends its process in the middle of a run, from a handler
   of its own or its exit path, where no run can put it back: it makes
   only calls that are safe in a signal handler. */
void vesk_terminal_restore(void);

#ifdef __cplusplus
}
#endif

#endif /* VESK_HOSTS_EMBEDDED_RUN_H_ */
