# qvxsm batch words on 65,000 users beside a plain copy of the users file:
# a sort by security then name, a pack by days and a group conference
# insertion, each with its seconds, the ratio to cp, and peak memory.
set -e
: "${QVX_BIN:?QVX_BIN must name the folder of the binaries}"
dir=$(mktemp -d /tmp/qvx-bench-sm.XXXXXX)
trap 'rm -rf "$dir"' EXIT INT TERM
"$QVX_BIN/qvx-mkboard" "$dir/board" --conferences 20 --dirs 1 --entries 1 --users 65000 >/dev/null
cd "$dir/board/QVX"
export QVX_DRIVES="C=$dir/board"
cp USERS "$dir/start"
/usr/bin/time -f "%e %M" -o "$dir/time" cp USERS "$dir/copy"
read cpsecs cpkb < "$dir/time"
# The copy is too quick to divide by: at least 10 ms.
base=$(awk "BEGIN { print ($cpsecs < 0.01 ? 0.01 : $cpsecs) }")
echo "cp of the users file (26 MB): ${cpsecs}s, peak ${cpkb} KB"
# The operations flush what they write to disk (the users file and 26 index
# files) before they rename anything; cp does not. The same copy flushed:
rm -f "$dir/copy"
/usr/bin/time -f "%e %M" -o "$dir/time" sh -c 'cp "$1" "$2" && sync "$2"' sh USERS "$dir/copy"
read syncsecs synckb < "$dir/time"
sbase=$(awk "BEGIN { print ($syncsecs < 0.01 ? 0.01 : $syncsecs) }")
echo "cp and sync of the users file: ${syncsecs}s"
status=0
for word in "/SORT;SECU;PRIR" "/PACK;DAYS:365" "/GROU;INSE;FIRS:5;LAST:7;MAIN;LOWS:0;HIGH:255"; do
  cp "$dir/start" USERS
  /usr/bin/time -f "%e %M" -o "$dir/time" "$QVX_BIN/qvxsm" "$word" </dev/null >/dev/null 2>"$dir/err" ||
    { echo "qvxsm $word failed: $(cat "$dir/err")" >&2; status=1; continue; }
  read secs kb < "$dir/time"
  ratio=$(awk "BEGIN { printf \"%.0f\", $secs / $base }")
  sratio=$(awk "BEGIN { printf \"%.1f\", $secs / $sbase }")
  echo "qvxsm $word: ${secs}s (${ratio} x cp, ${sratio} x cp and sync), peak ${kb} KB"
  # Well within a small multiple of the copy: index writing included, a
  # second or two at most.
  awk "BEGIN { exit !($secs < 5) }" || { echo "qvxsm $word: too slow" >&2; status=1; }
done
exit $status
