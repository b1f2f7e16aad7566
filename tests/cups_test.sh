#!/bin/sh
# Prints the sample report through a real CUPS scheduler of its own (a private
# cupsd with its own directories and socket, so the machine's spooler is not
# touched) on stock queues, made by lpadmin with no option beyond the driver,
# whose backend copies each job to a file:
# - raw, fed with PLUX_PRINTER_RAW=1: the job is the report's bytes;
# - the Generic Text-Only driver with its defaults: the job holds every
#   character of the report in code page 437, laid out in the driver's pages,
#   and a damaged name's control byte as '?';
# - the Generic PostScript driver, which renders text: the job is PostScript
#   with pages.
# Needs root (cupsd runs its filters as lp) and the cups, cups-client and
# cups-filters packages. KEEP_CUPS_TEST=1 keeps its directory for a look.
#   cups_test.sh PLUX SOURCE_DIR
set -eu
plux=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
chmod 755 "$work"
cupsd_pid=
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  [ -n "${KEEP_CUPS_TEST:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "cups_test.sh: $1"
  echo "--- the scheduler's last messages (debug lines left out):"
  grep -v '^D ' "$work/log/error_log" 2>/dev/null | tail -30 || true
  exit 1
}

# ServerBin: the system's filters and daemons, and a backend directory with
# the capture backend added.
mkdir -p "$work/bin/backend" "$work/jobs" "$work/spool" "$work/cache" "$work/state" "$work/log" \
  "$work/tmp" "$work/conf/ppd"
for part in cgi-bin daemon driver filter monitor notifier; do
  ln -s "/usr/lib/cups/$part" "$work/bin/$part"
done
chmod 1777 "$work/jobs" "$work/tmp"
cat > "$work/bin/backend/capture" <<'BACKEND'
#!/bin/sh
# capture:/DIR copies each job to DIR/job-ID.
if [ $# -eq 0 ]; then echo 'file capture "Unknown" "Job capture"'; exit 0; fi
if [ $# -ge 6 ]; then cat "$6"; else cat; fi > "${DEVICE_URI#capture:}/job-$1"
BACKEND
chmod 700 "$work/bin/backend/capture"  # 0700: cupsd runs it as root

cat > "$work/conf/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel debug
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$work/conf/cups-files.conf" <<CONF
ServerRoot $work/conf
ServerBin $work/bin
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
SystemGroup root
CONF
/usr/sbin/cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="$work/cups.sock"
# lpstat -r exits 0 whether or not the scheduler runs: its words tell.
tries=0
until [ "$(lpstat -r 2>&1)" = "scheduler is running" ]; do
  kill -0 "$cupsd_pid" 2>/dev/null || fail "cupsd ended at its start"
  tries=$((tries + 1))
  [ $tries -lt 100 ] || fail "cupsd did not take requests within 20 seconds"
  sleep 0.2
done

# lpadmin QUEUE DRIVER: a queue on the capture backend. CUPS 2.4 warns that
# raw queues and drivers are deprecated; any other word of lpadmin is shown.
add_queue() {
  if ! lpadmin -p "$1" -E -v "capture:$work/jobs" -m "$2" 2>"$work/lpadmin.err"; then
    cat "$work/lpadmin.err"
    fail "lpadmin could not make the queue $1 ($2)"
  fi
  grep -v "are deprecated and will stop working" "$work/lpadmin.err" || true
}
add_queue raw raw
add_queue text drv:///cupsfilters.drv/textonly.ppd
add_queue ps drv:///sample.drv/generic.ppd

cp -R "$source/examples/sample" "$work/sample"
expected="$source/examples/sample-report.txt"
jobs=0

# print_on QUEUE DIR [VARIABLE=VALUE]: plux prints DIR's report on QUEUE; waits
# until the job has completed and sets $job to the file the backend wrote.
print_on() {
  (cd "$2" && env PRINTER="$1" ${3:+"$3"} "$plux" -q PRN) || fail "plux ended with status $?"
  jobs=$((jobs + 1))
  job="$work/jobs/job-$jobs"
  tries=0
  until lpstat -W completed -o "$1" | grep -q "^$1-$jobs "; do
    tries=$((tries + 1))
    [ $tries -lt 150 ] || fail "job $jobs on $1 did not complete"
    sleep 0.2
  done
  [ -s "$job" ] || fail "job $jobs on $1 is empty: $(lpstat -l -p "$1" | sed -n 2p)"
}

print_on raw "$work/sample" PLUX_PRINTER_RAW=1
cmp "$job" "$expected" || fail "the raw job is not the report's bytes"
echo "raw queue: the job is the report's bytes"

# The driver lays the text out in pages of its own (top margin, left margin,
# 80 columns with longer lines wrapped, form feeds) in code page 437: with
# the blanks and line ends taken out, the job must be the report's
# characters, NUL bytes being blanks.
print_on text "$work/sample"
tr -d ' \000\r\n' < "$expected" > "$work/expected-characters"
tr -d ' \r\n\f' < "$job" > "$work/job-characters"
cmp "$work/expected-characters" "$work/job-characters" ||
  fail "the text-only job does not hold the report's characters in code page 437"
echo "text-only queue: the job holds every character of the report in code page 437"

# An escape byte in the sysop name ("Ann" becomes "An<ESC>"): its PC symbol
# has no place in code page 437, and the job must print all the same.
cp -R "$work/sample" "$work/damaged"
offset=$(grep -abo 'Ann J' "$work/damaged/corvane.dat" | cut -d: -f1)
[ -n "$offset" ] || fail "no sysop name in the sample's corvane.dat"
printf '\033' | dd of="$work/damaged/corvane.dat" bs=1 seek=$((offset + 2)) conv=notrunc 2>/dev/null
print_on text "$work/damaged"
grep -q "Sysop Name\.*: An? J$(printf '\224')rgensen" "$job" ||
  fail "the text-only job of the damaged name lacks 'An? J.rgensen'"
echo "text-only queue: a control byte prints as '?'"

print_on ps "$work/sample"
head -c 4 "$job" | grep -q '^%!PS' || fail "the PostScript job is not PostScript"
grep -aq '^%%Page: 1 1' "$job" || fail "the PostScript job has no page"
echo "PostScript queue: the job is PostScript with pages"
