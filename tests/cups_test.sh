#!/bin/sh
# Prints the sample report through a real CUPS scheduler of its own (a private
# cupsd with its own directories and socket, so the machine's spooler is not
# touched) on two queues whose backend copies each job to a file: a raw queue
# fed with PLUX_PRINTER_RAW=1, and a queue with the Generic Text-Only driver
# fed with the default UTF-8 text. Each captured job must hold the report.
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
tries=0
until lpstat -r >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ $tries -lt 50 ] || { echo "cupsd did not start"; cat "$work/log/error_log" 2>/dev/null; exit 1; }
  sleep 0.2
done

# Raw queues and drivers are deprecated in CUPS 2.4, and lpadmin says so.
lpadmin -p raw -E -v "capture:$work/jobs" -m raw 2>/dev/null
lpadmin -p text -E -v "capture:$work/jobs" -m drv:///cupsfilters.drv/textonly.ppd 2>/dev/null
# The text-only driver converts to its printer encoding, ASCII by default,
# and prints nothing at all of a text with other characters. Its default
# page has margins and 80 columns; address lists run past that, and the
# driver would wrap them.
lpadmin -p text -o PrinterEncoding-default=CP437 -o page-left-default=0 -o page-right-default=0 \
  -o LetterNumColumns-default=132

cp -R "$source/examples/sample" "$work/sample"
expected="$source/examples/sample-report.txt"

# Waits until the backend has written job $1 and its queue is idle again.
wait_for_job() {
  tries=0
  until [ -s "$work/jobs/job-$1" ] && [ -z "$(lpstat -o)" ]; do
    tries=$((tries + 1))
    [ $tries -lt 150 ] || { echo "job $1 did not arrive"; tail -30 "$work/log/error_log"; exit 1; }
    sleep 0.2
  done
}

(cd "$work/sample" && PRINTER=raw PLUX_PRINTER_RAW=1 "$plux" -q PRN)
wait_for_job 1
cmp "$work/jobs/job-1" "$expected"
echo "raw queue: the job is the report's bytes"

(cd "$work/sample" && PRINTER=text "$plux" -q PRN)
wait_for_job 2
# The driver lays the text out in pages (top margin, form feeds) and turns
# it back into code page 437: each line of the report, NUL bytes printed as
# blanks, must stand in the job as a line of its own.
job="$work/jobs/job-2"
tr '\000' ' ' < "$expected" | tr -d '\r' | sed 's/ *$//' > "$work/expected-lines"
tr -d '\r\f' < "$job" | sed 's/ *$//' > "$work/job-lines"
while IFS= read -r line; do
  [ -z "$line" ] && continue
  grep -qxF -- "$line" "$work/job-lines" || { echo "not in the text job: $line"; exit 1; }
done < "$work/expected-lines"
grep -q "J$(printf '\224')rgensen" "$job" || { echo "the text job lost the accented letter"; exit 1; }
echo "text-only queue: the job holds every line of the report"
