# Statement generator for bench/throughput.sh, and the same computation done
# by awk itself for comparison.
#
#   awk -v n=100000 -f bench/number_text.awk -f bench/statements.awk            writes n statements
#   awk -v mode=compute -f bench/number_text.awk -f bench/statements.awk FILE   prints NAME=value for each
#
# Each statement kind starts with its own target letter, so the compute mode
# knows from the first field what to work out; the operands differ from line
# to line.  Both modes print exactly what `vesk -n -f FILE` prints.

function max3(a, b, c) { if (b > a) a = b; if (c > a) a = c; return a }
function min2(a, b) { return b < a ? b : a }
function num(field) { gsub(/[^-0-9.]/, "", field); return field + 0 }

function generate(    i, k, x, y, z) {
  srand(1996)
  for (i = 0; i < n; i++) {
    k = i % 10
    x = int(rand() * 1000) + 1
    y = int(rand() * 100) + 1
    z = int(rand() * 10) + 1
    if (k == 0) print "A = " x " + " y " * " z
    else if (k == 1) print "B = " x " div " z " mod " y
    else if (k == 2) print "C = " x " gt " y " and " y " le " z
    else if (k == 3) print "D = max(" x ", " y ", " z ")"
    else if (k == 4) print "E = if(" x " gt " y ", 'big', 'small')"
    else if (k == 5) print "F = 'v" x "' w" y
    else if (k == 6) print "G = " x ".5 * " z " - 1.25"
    else if (k == 7) print "H = min(" x ", " y ") + args(1, 2, 3)"
    else if (k == 8) print "I = abs(-" x ") + sqrt(" y " * " y ")"
    else print "J = len('hello world " x "') - " z
  }
}

function compute(    k) {
  k = $1
  if (k == "A") print "A=" ($3 + $5 * $7)
  else if (k == "B") print "B=" (int($3 / $5) % $7)
  else if (k == "C") print "C=" (($3 > $5 && $7 <= $9) ? 1 : 0)
  else if (k == "D") print "D=" max3(num($3), num($4), num($5))
  else if (k == "E") print "E=" (num($3) > num($5) ? "big" : "small")
  else if (k == "F") { gsub(/'/, "", $3); print "F=" $3 $4 }
  else if (k == "G") print "G=" real($3 * $5 - $7)
  else if (k == "H") print "H=" (min2(num($3), num($4)) + 3)
  else if (k == "I") print "I=" (-num($3) + num($5))
  else if (k == "J") print "J=" (length("hello world " num($5)) - $7)
}

BEGIN { if (mode != "compute") { generate(); exit } }
{ compute() }
