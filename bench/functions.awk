# The function statement file of bench/throughput.sh: string functions, date
# functions and real arithmetic, and the same four values worked out by awk
# from a file of the numbers, as someone who wrote the job in awk would do it.
#
#   awk -v n=25000 -v mode=statements -f bench/number_text.awk -f bench/functions.awk   4n statements
#   awk -v n=25000 -v mode=numbers -f bench/number_text.awk -f bench/functions.awk      the numbers 0..n-1
#   awk -f bench/number_text.awk -f bench/functions.awk NUMBERS                         the four results
#
# The dates lie between 1900 and 2099, in the Gregorian calendar.

# The nearest real of the program's own form, whose significand has 40
# bits: splitting the double (53 bits) at 2^13 keeps its upper 40 bits,
# rounded to nearest.  The sine needs it: its argument and result differ
# from the double's in the tenth decimal, enough to turn the sixth now and
# then.
function stored(x,    c) {
  c = x * 8193
  return c - (c - x)
}

# To the nearest integer, halves to the even neighbour.
function round_even(x,    w, r) {
  w = int(x)
  r = x - w
  if (r < 0) r = -r
  if (r > 0.5) return w + (x < 0 ? -1 : 1)
  if (r < 0.5) return w
  return (w % 2 == 0) ? w : w + (x < 0 ? -1 : 1)
}

function leap(y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 }

# Day of the year and weekday (1 = Sunday ... 7 = Saturday) of a Gregorian
# date.
function day_of_year(d, m, y,    k, doy) {
  doy = d
  for (k = 1; k < m; k++) doy += month_days[k] + (k == 2 && leap(y))
  return doy
}
function weekday(d, m, y,    p) {
  p = y - 1
  # Days before 1 January of year y in the proleptic Gregorian count, with
  # 1 January of the year 1 a Monday.
  return (p * 365 + int(p / 4) - int(p / 100) + int(p / 400) + day_of_year(d, m, y)) % 7 + 1
}

function date_of(i) {
  dy = 1900 + i % 200
  dm = 1 + i % 12
  dd = 1 + (i * 7) % 28
}

BEGIN {
  split("31 28 31 30 31 30 31 31 30 31 30 31", month_days, " ")
  if (mode == "statements") {
    for (i = 0; i < n; i++) {
      date_of(i)
      print "S" i " = UPCASE(LEFT('word" i "text', 6)) + POS('t', 'word" i "text')"
      print "T" i " = SUBSTALL('1', 'one', 'x" i "y" (2 * i) "')"
      print "D" i " = WDAY('" dm "/" dd "/" dy "') * 1000 + DAYOFYEAR('" dd "." dm "." dy "')"
      print "R" i " = ROUND(" i " * 0.25 + 0.5) + SIN(" i " / 10) * 100"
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
  w = "word" i "text"
  print "S" i "=" toupper(substr(w, 1, 6)) index(w, "t")
  t = "x" i "y" (2 * i)
  gsub(/1/, "one", t)
  print "T" i "=" t
  date_of(i)
  print "D" i "=" (weekday(dd, dm, dy) * 1000 + day_of_year(dd, dm, dy))
  # Every value is a text: each step is written with six decimals before
  # the next one reads it (i / 10 has one decimal, its text is itself).
  print "R" i "=" real(round_even(real(real(i * 0.25) + 0.5)) + real(real(stored(sin(stored(i / 10)))) * 100))
}
