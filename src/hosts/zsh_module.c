/* VESK as a zsh loadable module, with the builtin `vesk`:

       module_path+=(/usr/local/lib/vesk/zsh)
       zmodload vesk
       vesk 'X := 2*PI gt 6'        # X is now exported as 1

   A call runs the statements inside the shell, with no process of its
   own, and does what a call of the shell function in shell/vesk.sh does
   in zsh: the shell's exported parameters are the master environment, the
   changes are exported or unset in the shell, and the exit code is the
   program's.  shell/vesk.sh loads the module in zsh where it is installed.

   zsh finds a module by its name in module_path only (a name with a
   directory in it is looked up there too), so the module is built and
   installed as vesk.so in a directory of its own.

   This file speaks to zsh through its C headers; the run itself is
   src/hosts/posix_embedded.cc, and its changes are applied here after
   it has returned. */
#include <zsh/zsh.mdh>

#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "hosts/embedded_run.h"

/* zsh's process environment, kept current by zsh for its exported
   parameters (also those of an assignment before the command). */
extern char **environ;

/* The host path that stands for the program: this file's own. */
static char *vesk_path;

/* An interrupt that zsh has taken note of ends the run at once, as it
   would have ended the program: SIGINT with 130, also when a trap waits
   to run for it (the program would have had the default action). */
static int
vesk_interrupted (void)
{
  int i;

  if (errflag & ERRFLAG_INT)
    return 130;
  for (i = trap_queue_front; i != trap_queue_rear;)
    {
      i = (i + 1) % MAX_QUEUE_SIZE;
      if (trap_queue[i] == SIGINT)
        return 130;
    }
  return 0;
}

/* Why zsh must not take a change: a parameter whose values zsh evaluates
   as arithmetic (an integer or a float: a subscript in the value would
   run a command), or a name reference.  0 when it may. */
static int
vesk_refusal (const char *name, const char *value)
{
  Param pm;

  pm = (Param) paramtab->getnode2 (paramtab, (char *) name);
  if (pm == 0 || (pm->node.flags & PM_UNSET))
    return 0;
#ifdef PM_NAMEREF
  if (pm->node.flags & PM_NAMEREF)
    return VESK_NAME_REFERENCE;
#endif
  if (value && (pm->node.flags & (PM_INTEGER | PM_EFLOAT | PM_FFLOAT))
      && !vesk_plain_integer (value))
    return VESK_NUMERIC_VARIABLE;
  return 0;
}

/* What `export NAME=value` and `unset NAME` would do, messages included.
   In zsh a read-only parameter, or an array given a text, is an error that
   ends the command line: the changes after it are not applied, as with the
   function, whose eval ends there. */
static void
vesk_apply (const char *name, const char *value)
{
  Param pm;

  if (errflag)
    return;
  if (value == 0)
    {
      pm = (Param) paramtab->getnode2 (paramtab, (char *) name);
      if (pm == 0)
        return;
      if ((pm->node.flags & PM_RESTRICTED) && isset (RESTRICTED))
        {
          zerrnam ("unset", "%s: restricted", pm->node.nam);
          return;
        }
      /* Answers read-only parameters with zsh's own message. */
      unsetparam_pm (pm, 0, 1);
      return;
    }
  pm = (Param) paramtab->getnode (paramtab, (char *) name);
  if (pm && (pm->node.flags & (PM_ARRAY | PM_HASHED))
      && !(pm->node.flags & PM_UNSET))
    {
      zerrnam ("export", "%s: inconsistent type for assignment", name);
      return;
    }
  /* A parameter to be exported is marked first, so that the assignment
     puts it into the environment; zsh refuses read-only ones itself. */
  if (pm && !(pm->node.flags & (PM_READONLY | PM_ARRAY | PM_HASHED)))
    pm->node.flags |= PM_EXPORTED;
  pm = setsparam ((char *) name, ztrdup_metafy (value));
  if (pm == 0 || errflag)
    return;
  if (!(pm->node.flags & (PM_EXPORTED | PM_ARRAY | PM_HASHED)))
    {
      pm->node.flags |= PM_EXPORTED;
      export_param (pm);
    }
}

/* Applies the changes of a run that came to its end, as the function's
   commands would be applied: first the warnings of the changes refused,
   then the others in order.  Answers the call's exit code. */
static int
vesk_apply_all (struct vesk_run *run, int status)
{
  int i;

  status = vesk_refuse_changes (run, vesk_refusal, status);
  for (i = 0; i < run->change_count; i++)
    if (run->changes[i].name)
      vesk_apply (run->changes[i].name, run->changes[i].value);
  vesk_run_release (run);
  /* A change refused by zsh ends the command line, with the status of a
     failed export, whatever the run's own code was. */
  if (errflag & ERRFLAG_ERROR)
    status = 1;
  return status;
}

/* zsh ends itself from its own handlers (SIGHUP, and SIGALRM and others
   when interactive) with zexit, also in the middle of a call that reads
   keys: the terminal goes back before the EXIT trap runs and the process
   ends, as the program's own handlers put it back.  Nothing is done when
   no call reads keys. */
static int
vesk_put_terminal_back (UNUSED (Hookdef hook), UNUSED (void *data))
{
  vesk_terminal_restore ();
  return 0;
}

/**/
static int
bin_vesk (UNUSED (char *nam), char **args, UNUSED (Options ops),
          UNUSED (int func))
{
  struct vesk_run run;
  char **argv;
  char *envsize;
  Param pm;
  int argc, status, queueing;

  for (argc = 1; args[argc - 1]; argc++)
    ;
  argv = (char **) malloc ((argc + 1) * sizeof (char *));
  if (argv == 0)
    {
      zwarnnam ("vesk", "out of memory");
      return 255;
    }
  /* zsh holds its texts metafied; the program takes plain bytes.  The
     copies live on zsh's heap until the command ends. */
  argv[0] = "vesk";
  for (argc = 1; args[argc - 1]; argc++)
    argv[argc] = unmetafy (dupstring (args[argc - 1]), NULL);
  argv[argc] = 0;

  /* The exported parameters as a program would receive them.  The shell
     function hands VESK_ENVSIZE to the program whether it is exported or
     not; so does the builtin. */
  pm = (Param) paramtab->getnode (paramtab, "VESK_ENVSIZE");
  envsize = pm && !(pm->node.flags & (PM_UNSET | PM_EXPORTED))
                ? getsparam ("VESK_ENVSIZE") : 0;
  run.envsize = envsize ? unmeta (envsize) : 0;
  fflush (stdout);
  fflush (stderr);

  /* A trap that a signal calls for runs after the call, not inside it. */
  queueing = trap_queueing_enabled;
  if (!queueing)
    queue_traps (0);

  run.argc = argc;
  run.argv = argv;
  run.environment = environ;
  run.program_path = vesk_path;
  run.interrupted = vesk_interrupted;
  status = vesk_run_embedded (&run);
  status = vesk_apply_all (&run, status);

  if (!queueing)
    unqueue_traps ();
  free (argv);
  return status;
}

static struct builtin bintab[] = {
  BUILTIN ("vesk", 0, bin_vesk, 0, -1, 0, NULL, NULL),
};

static struct features module_features = {
  bintab, sizeof (bintab) / sizeof (*bintab),
  NULL, 0,
  NULL, 0,
  NULL, 0,
  0
};

int
setup_ (UNUSED (Module m))
{
  Dl_info info;
  char resolved[PATH_MAX];

  if (dladdr ((void *) bin_vesk, &info) && info.dli_fname)
    vesk_path = strdup (realpath (info.dli_fname, resolved) ? resolved
                                                            : info.dli_fname);
  return 0;
}

int
features_ (Module m, char ***features)
{
  *features = featuresarray (m, &module_features);
  return 0;
}

int
enables_ (Module m, int **enables)
{
  return handlefeatures (m, &module_features, enables);
}

int
boot_ (UNUSED (Module m))
{
  addhookfunc ("before_trap", vesk_put_terminal_back);
  addhookfunc ("exit", vesk_put_terminal_back);
  return 0;
}

int
cleanup_ (Module m)
{
  deletehookfunc ("before_trap", vesk_put_terminal_back);
  deletehookfunc ("exit", vesk_put_terminal_back);
  return setfeatureenables (m, &module_features, NULL);
}

int
finish_ (UNUSED (Module m))
{
  free (vesk_path);
  vesk_path = 0;
  return 0;
}
