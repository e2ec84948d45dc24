#!/usr/bin/env bash
# Runs every fuzz program of a build for a set time each, one process at a time. New inputs go to
# a working corpus in the build folder (the committed seeds stay as they are); a finding is left
# in <build>/findings/<harness>/ and makes the run fail after the other harnesses had their turn.
# Usage: fuzz/run.sh <folder with fuzz_* programs> <seconds per harness>
set -uo pipefail

bindir=$1
seconds=$2
root=$(cd "$(dirname "$0")" && pwd)
work=$(cd "$bindir" && pwd)
failed=()
# The harnesses that start Qt's GUI meet a leak of the system's font set-up; it is not ours.
export LSAN_OPTIONS="suppressions=$root/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

for program in "$work"/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name=${program##*/fuzz_}
  corpus="$work/corpus/$name"
  findings="$work/findings/$name"
  mkdir -p "$corpus" "$findings"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -jobs=1 -workers=1
           -print_final_stats=1 -artifact_prefix="$findings/")
  case $name in
    jet_lexer | jet_rewrite | jet_rewrite_schema | jet_engine) options+=(-dict="$root/sql.dict") ;;
  esac
  # Long enough for the parsers' nesting limits (256 levels) to be passed by every shape they
  # count (257 "NOT " or nested IIF calls; 257 detail bands of a template); a later -max_len wins
  # over the default above, which already passes them with brackets alone.
  case $name in
    jet_lexer | jet_rewrite | jet_rewrite_schema | report_expression | dataset_filter) options+=(-max_len=8192) ;;
    report_template) options+=(-max_len=16384) ;;
    # 257 elements of a reply or WSDL, inside an envelope with namespaced names.
    integrator_reply | wsdl) options+=(-max_len=16384) ;;
    # A workbook's compound file has at least a header and a few 512-byte sectors.
    xls_formulas | xls_workbook) options+=(-max_len=16384) ;;
    # The reader's stream of a whole small table (the seeds are real tables of the fixtures).
    table_stream) options+=(-max_len=16384) ;;
  esac
  # The harnesses that draw widgets: the font cache's allocations are only recognised with whole
  # stacks, which the fast unwinder does not give through Qt's libraries.
  lsan=$LSAN_OPTIONS
  case $name in
    grid_layout | language_file) lsan="$lsan:fast_unwind_on_malloc=0" ;;
  esac
  echo "== fuzz_$name ($seconds s)"
  # A harness stuck past its time (a hang the time-out handler itself cannot end) is killed.
  # Run from the build folder: the one job writes its own log (fuzz-0.log) where it runs.
  if ! (cd "$work" && LSAN_OPTIONS="$lsan" timeout --signal=KILL $((seconds + 120)) "$program" "${options[@]}" "$corpus" \
          "$root/corpus/$name" > "$work/$name.log" 2>&1); then
    failed+=("$name")
    grep -E "^==[0-9]+==ERROR|^SUMMARY|property broken|Test unit written" "$work/$name.log" | head -5
  fi
  grep -E "^stat::number_of_executed_units|^stat::average_exec_per_sec" "$work/$name.log" | tr '\n' ' '
  echo
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs under $work/findings/, logs in $work/*.log)"
  exit 1
fi
echo "fuzz: no findings"
