#!/bin/sh
# The editor files as installed: Vim, in ex mode, tells a command file by its
# content, highlights its parts and runs QUORAL-CHECK for :make; nano's rules
# match the parts of sample lines (grep -E, as nano's regexes are extended).
set -eu
. "$(dirname "$0")/scratch_root.sh"
install_tree

# --- Vim ---
crlf() { printf '%s\r\n' "$@"; }
crlf '.REM a remark' '.LABEL:START' '.MENU BORDER SHADOW (*12:ONE,TWO*)' ' 1  One' '.END' \
     '.GOTO:NOWHERE' '.FOO bar' '.LOCATE 1,2 (*text*)' 'a line &' >"$root/QUORAL.INI"
printf '[section]\nkey=value\n' >"$root/other.ini"
cat >"$root/probe.vim" <<VIM
set rtp^=$share/vim/vimfiles
filetype plugin on
syntax on
edit $root/other.ini
let out = [&filetype]
edit $root/QUORAL.INI
call add(out, &filetype)
for [l, c] in [[1, 1], [2, 1], [2, 8], [3, 7], [3, 23], [3, 26], [7, 1], [8, 15], [9, 8]]
  call add(out, l . ',' . c . ' ' . synIDattr(synID(l, c, 1), 'name'))
endfor
silent make
call add(out, join(map(getqflist(), {_, v -> v.lnum . v.type}), ' '))
call writefile(out, '$root/vim.out')
qa!
VIM
(cd "$root" && PATH="$build/bin:$PATH" vim -Nu NONE -i NONE -es -S probe.vim </dev/null >/dev/null 2>&1) || true
[ -s "$root/vim.out" ] || fail "vim wrote nothing"
expected='dosini
quoral
1,1 quoralRemark
2,1 quoralJump
2,8 quoralLabel
3,7 quoralOption
3,23 quoralKeys
3,26 quoralMenuLabels
7,1 quoralUnknown
8,15 quoralArgument
9,8 quoralContinuation'
got=$(head -n 11 "$root/vim.out")
[ "$got" = "$expected" ] || fail "vim: got
$got
expected
$expected"
quickfix=$(sed -n 12p "$root/vim.out")
for finding in 3e 6e 7e; do
  case " $quickfix " in *" $finding "*) ;; *) fail "no $finding in the quickfix list: $quickfix" ;; esac
done

# --- nano ---
nanorc=$share/nano/quoral.nanorc
[ -f "$nanorc" ] || fail "nano's syntax is not installed"
# The regex of the rule `kind colour "regex"`; icolor rules match in any case.
rule() { sed -n "s/^$1 $2 \"\\(.*\\)\"\$/\\1/p" "$nanorc"; }
matches() {  # kind colour line
  flag=''
  [ "$1" = icolor ] && flag=-i
  printf '%s\n' "$3" | grep -qE $flag -e "$(rule "$1" "$2")"
}
header=$(sed -n 's/^header "\(.*\)"$/\1/p' "$nanorc")
for line in '.MENU (*1:A*)' '.cls' '.GoBack:START' '.rem'; do
  printf '%s\n' "$line" | grep -qE -e "$header" || fail "nano header misses $line"
done
for line in '[section]' 'key=value' '.FOO'; do
  ! printf '%s\n' "$line" | grep -qE -e "$header" || fail "nano header takes $line"
done
# line | rule that must match it | rule that must not
while IFS='|' read -r line yes no; do
  [ -n "$line" ] || continue
  matches $yes "$line" || fail "nano: $yes does not match '$line'"
  [ -z "$no" ] || ! matches $no "$line" || fail "nano: $no matches '$line'"
done <<'TABLE'
.MENU BORDER (*12:A,B*)|icolor brightcyan|
.menu border (*12:A,B*)|icolor brightmagenta|
.MENU BORDER (*12:A,B*)|color yellow|
.LOCATE 1,2 (*text*)|color green|color yellow
.gob:START|icolor brightgreen|
.FOO|color brightred|icolor brightcyan
.REM a remark|icolor blue|
text &|color brightwhite|color brightred
TABLE
echo "editors: ok"
