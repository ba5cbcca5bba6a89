/* VESK as a bash loadable builtin:

       enable -f /usr/local/lib/vesk/vesk.so vesk
       vesk 'X := 2*PI gt 6'        # X is now exported as 1

   A call runs the statements inside the shell, with no process of its
   own, and does what a call of the shell function in shell/vesk.sh does:
   the shell's exported variables are the master environment, the changes
   are exported or unset in the shell, and the exit code is the program's.
   shell/vesk.sh enables the builtin in bash where it is installed.

   This file speaks to bash through its C headers; the run itself is
   src/hosts/posix_embedded.cc.  The run's changes are applied here,
   after it has returned: bash may jump out of an assignment (longjmp to
   its top level), which must find no frame of the run on its way. */
#include <config.h>

#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "builtins.h"
#include "shell.h"
#include "common.h"
#include "execute_cmd.h"
#include "bashjmp.h"
#include "subst.h"

#include "hosts/embedded_run.h"

/* Bash's buffered reading of its own input (input.h), and the traps
   waiting to run (trap.h): not among the installed headers. */
extern int default_buffered_input;
extern int fd_is_bash_input (int);
extern int sync_buffered_stream (int);
extern int pending_traps[];

/* The host path that stands for the program: this file's own. */
static char *vesk_path;

/* An interrupt that bash has taken note of ends the run at once, as it
   would have ended the program: SIGINT with 130, also when a trap waits
   to run for it (the program would have had the default action), and a
   signal that ends the shell with its own code. */
static int
vesk_interrupted (void)
{
  if (terminating_signal)
    return 128 + terminating_signal;
  return interrupt_state || pending_traps[SIGINT] ? 130 : 0;
}

/* Why bash must not take a change: a variable whose values bash evaluates
   as arithmetic (an array subscript in the value would run a command),
   or a name reference (the value, or the removal, would go to the
   variable it names, subscript included).  0 when it may. */
static int
vesk_refusal (const char *name, const char *value)
{
  SHELL_VAR *var;

  var = find_variable_noref (name);
  if (var == 0)
    return 0;
  if (nameref_p (var))
    return VESK_NAME_REFERENCE;
  if (value && integer_p (var) && !vesk_plain_integer (value))
    return VESK_NUMERIC_VARIABLE;
  return 0;
}

/* Whether bash would put VAR into the environment of a command as its
   name, "=" and its value as it stands: a plain global variable, not
   made by a function of bash's (SECONDS, RANDOM ...), at a time when no
   assignments in front of a command stand.  A value that begins as a
   function's would be taken for one by the list. */
static int
vesk_plainly_exported (SHELL_VAR *var)
{
  return exported_p (var) && strncmp (value_cell (var) ? value_cell (var) : "", "() {", 4) != 0 && var->context == 0 && temporary_env == 0
         && !invisible_p (var) && !array_p (var) && !assoc_p (var)
         && !function_p (var) && !nameref_p (var) && var->dynamic_value == 0
         && var->assign_func == 0 && var->exportstr == 0 && value_cell (var) != 0;
}

/* Puts the value of VAR, just assigned, into bash's list of exported
   variables itself, as bash does for `_`, when the list was current: bash
   would otherwise make the whole list anew (sorting every exported
   variable) for the next command or the next call, which costs more than
   the call.  Else the list stays to be made. */
static void
vesk_export_in_place (SHELL_VAR *var, int current)
{
  size_t length;
  char *prefix;

  array_needs_making = 1;
  if (!current || !vesk_plainly_exported (var))
    return;
  length = strlen (var->name);
  prefix = (char *) malloc (length + 2);
  if (prefix == 0)
    return;
  memcpy (prefix, var->name, length);
  prefix[length] = '=';
  prefix[length + 1] = '\0';
  update_export_env_inplace (prefix, (int) length + 1, value_cell (var));
  free (prefix);
  array_needs_making = 0;
}

/* What `export NAME=value` and `unset -v NAME` would do, messages
   included. */
static void
vesk_apply (const char *name, const char *value)
{
  SHELL_VAR *var;
  char *saved;
  int current;

  current = array_needs_making == 0;
  var = find_variable (name);
  if (value == 0)
    {
      if (var == 0)
        return;
      if (readonly_p (var) || non_unsettable_p (var))
        {
          saved = this_command_name;
          this_command_name = "unset";
          builtin_error (readonly_p (var) ? "%s: cannot unset: readonly variable"
                                          : "%s: cannot unset", name);
          this_command_name = saved;
          return;
        }
      unbind_variable (name);
      stupidly_hack_special_variables ((char *) name);
      return;
    }
  if (var && (readonly_p (var) || noassign_p (var)))
    {
      if (readonly_p (var))
        err_readonly (name);
      return;
    }
  var = bind_variable (name, (char *) value, ASS_NOLONGJMP);
  if (var == 0)
    return;
  VSETATTR (var, att_exported);
  stupidly_hack_special_variables ((char *) name);
  vesk_export_in_place (var, current);
}

/* vesk_apply under a guard of its own, as bash's builtins that run code
   keep theirs: a jump to bash's top level lands here.  Answers its code,
   0 when there was none. */
static int
vesk_apply_guarded (const char *name, const char *value)
{
  procenv_t saved;
  int code;

  COPY_PROCENV (top_level, saved);
  code = setjmp_nosigs (top_level);
  if (code == 0)
    vesk_apply (name, value);
  COPY_PROCENV (saved, top_level);
  return code;
}

/* Applies the changes of a run that came to its end, as the function's
   commands would be applied: first the warnings of the changes refused,
   then the others in order.  Answers the call's exit code. */
static int
vesk_apply_all (struct vesk_run *run, int status)
{
  int i, code;

  status = vesk_refuse_changes (run, vesk_refusal, status);
  for (i = 0; i < run->change_count; i++)
    {
      if (run->changes[i].name == 0)
        continue;
      code = vesk_apply_guarded (run->changes[i].name, run->changes[i].value);
      if (code)
        {
          /* The function's commands would end there too: bash goes on
             with its jump, from a frame that holds nothing. */
          vesk_run_release (run);
          jump_to_top_level (code);
        }
    }
  vesk_run_release (run);
  return status;
}

int
vesk_builtin (WORD_LIST *list)
{
  struct vesk_run run;
  WORD_LIST *w;
  SHELL_VAR *var;
  char **argv;
  int argc, status;

  argc = 1;
  for (w = list; w; w = w->next)
    argc++;
  argv = (char **) malloc ((argc + 1) * sizeof (char *));
  if (argv == 0)
    {
      builtin_error ("out of memory");
      return 255;
    }
  argv[0] = "vesk";
  argc = 1;
  for (w = list; w; w = w->next)
    argv[argc++] = w->word->word;
  argv[argc] = 0;

  /* The exported variables as a program would receive them.  The shell
     function hands VESK_ENVSIZE to the program whether it is exported or
     not; so does the builtin. */
  maybe_make_export_env ();
  var = find_variable ("VESK_ENVSIZE");
  run.envsize = var && !exported_p (var) ? get_string_value ("VESK_ENVSIZE") : 0;

  /* Bash may have read ahead of its own script on standard input, which
     the statements may read too (-f, LINE, keys): give that back first,
     as bash's own `read` does. */
  if (interactive == 0 && default_buffered_input >= 0 && fd_is_bash_input (0))
    sync_buffered_stream (default_buffered_input);
  fflush (stdout);
  fflush (stderr);

  run.argc = argc;
  run.argv = argv;
  run.environment = export_env;
  run.program_path = vesk_path;
  run.interrupted = vesk_interrupted;
  status = vesk_run_embedded (&run);
  free (argv);
  return vesk_apply_all (&run, status);
}

int
vesk_builtin_load (char *name)
{
  Dl_info info;

  (void) name;
  if (dladdr ((void *) vesk_builtin, &info) && info.dli_fname)
    vesk_path = strdup (info.dli_fname);
  return 1;
}

void
vesk_builtin_unload (char *name)
{
  (void) name;
  free (vesk_path);
  vesk_path = 0;
}

static char *vesk_doc[] = {
  "Evaluate a statement and store its result in the environment.",
  "",
  "Runs VESK inside the shell, as the function of vesk.sh runs the",
  "program: the exported variables are the master environment, and each",
  "variable the statements set is exported, each one they remove is unset.",
  "See vesk -h and man vesk.",
  (char *) NULL
};

struct builtin vesk_struct = {
  "vesk",
  vesk_builtin,
  BUILTIN_ENABLED,
  vesk_doc,
  "vesk [-enpr] [-f file] statement",
  0
};
