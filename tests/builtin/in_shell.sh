# Sourced by the tests of the shell modules: what differs between the bash
# builtin and the zsh module.  Needs: shell (bash or zsh).  Sets:
#   shell_cmd  the shell, with no start-up files;
#   load       shell code that loads the module named by $MODULE;
#   kind       shell code that prints "builtin" or "function" for vesk.
case $shell in
  bash)
    shell_cmd="bash --norc --noprofile"
    load='enable -f "$MODULE" vesk'
    kind='type -t vesk' ;;
  zsh)
    shell_cmd="zsh -f"
    # zsh loads a module only by name, from a directory of module_path.
    load='module_path+=("${MODULE%/*}"); zmodload vesk'
    kind='whence -w vesk | sed "s/^vesk: //"' ;;
  *)
    echo "FAIL: no such shell: $shell"
    exit 1 ;;
esac
