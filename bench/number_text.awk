# Shared by the awk programs of bench/throughput.sh, given first:
#   awk -f bench/number_text.awk -f bench/PROGRAM.awk ...

# Number text as the program writes reals: six decimals, trailing zeros and
# point removed, and no minus before a zero.
function real(x,    t) {
  t = sprintf("%.6f", x)
  sub(/0+$/, "", t)
  sub(/\.$/, "", t)
  if (t == "-0") t = "0"
  return t
}
