# Sourced by the tests of the shell modules, which run as
#   sh NAME_test.sh PATH-TO-VESK SOURCE-DIR PATH-TO-MODULE bash|zsh
# Sets program, source_dir, module and shell from those arguments, and
# what differs between the bash builtin and the zsh module:
#   shell_cmd  the shell, with no start-up files;
#   load       shell code that loads the module named by $MODULE;
#   kind       shell code that prints "builtin" or "function" for vesk.
program=$1
source_dir=$2
module=$3
shell=$4

# private_directory: a directory of the test's own in $work, removed at
# the end.
private_directory() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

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
