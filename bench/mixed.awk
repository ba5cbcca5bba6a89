# The mixed statement file of bench/throughput.sh, and the same four values
# worked out by awk from a file of the numbers, as someone who wrote the job
# in awk would do it.
#
#   awk -v n=25000 -v mode=statements -f bench/number_text.awk -f bench/mixed.awk   4n statements
#   awk -v n=25000 -v mode=numbers -f bench/number_text.awk -f bench/mixed.awk      the numbers 0..n-1
#   awk -f bench/number_text.awk -f bench/mixed.awk NUMBERS                         the four results
#
# The IF statement names the functions EVEN and ODD without arguments; both
# calls are refused ("?"), so the IF runs and its value is "?" whatever i is.

BEGIN {
  if (mode == "statements") {
    for (i = 0; i < n; i++) {
      print "X" i " = (" i " + 17) * 3 gt 50 and LEN('hello world') eq 11"
      print "Y" i " = UPCASE('abc" i "') + MAX(" i ", 7, 3)"
      print "Z" i " = " i " / 7 + SQRT(" i ")"
      print "W" i " = IF(" i " mod 2 eq 0, even, odd)"
    }
    exit
  }
  if (mode == "numbers") {
    for (i = 0; i < n; i++) print i
    exit
  }
}

{
  i = $1
  print "X" i "=" (((i + 17) * 3 > 50 && length("hello world") == 11) ? 1 : 0)
  print "Y" i "=" toupper("abc" i) (i > 7 ? i : 7)
  # Every value is a text: the quotient and the root are written with six
  # decimals before they are added.
  print "Z" i "=" real(real(i / 7) + real(sqrt(i)))
  print "W" i "=?"
}
