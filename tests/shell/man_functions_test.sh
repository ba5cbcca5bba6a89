# The manual page names every intrinsic function of the table.
# Run as: sh man_functions_test.sh PATH-TO-VESK SOURCE-DIR
set -eu
list=$2/src/functions/function_list.h
page=$2/man/vesk.1
names=$(sed -n 's/^ *F(\([A-Z][A-Z0-9]*\),.*/\1/p' "$list")
count=$(printf '%s\n' "$names" | wc -l)
[ "$count" -eq 158 ] || { echo "FAIL: $count names read from $list"; exit 1; }
missing=""
for name in $names; do
  grep -Eq "^\.Li( .*)? $name( |$)" "$page" || missing="$missing $name"
done
[ -z "$missing" ] || { echo "FAIL: the manual page lacks:$missing"; exit 1; }
echo "man functions: all 158 named"
