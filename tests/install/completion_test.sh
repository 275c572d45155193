#!/bin/sh
# The completions as installed, loaded by each shell from where it looks:
# bash through bash-completion's loader, fish from its vendor directory (both
# asked for the candidates of a word), zsh through compinit (the commands
# bound to the function). Command-file names match in any letter case,
# .INI files first.
set -eu
. "$(dirname "$0")/scratch_root.sh"
install_tree
files=$root/files
mkdir -p "$files/Demo-dir" "$root/home"
for f in DEMO.INI demo.txt other.ini zeta.INI alpha.txt .hidden.ini; do : >"$files/$f"; done

expect() {  # what, got, expected
  [ "$2" = "$3" ] || fail "$1: got [$2], expected [$3]"
}
all_ini_first='DEMO.INI other.ini zeta.INI Demo-dir alpha.txt demo.txt'

# --- bash ---
if [ -f /usr/share/bash-completion/bash_completion ]; then
  bash_words() {  # command word
    (cd "$files" && XDG_DATA_DIRS=$share bash --norc --noprofile -c '
      . /usr/share/bash-completion/bash_completion
      __load_completion "$1" || exit 1
      function=$(complete -p "$1" | sed -n "s/.*-F \([^ ]*\).*/\1/p")
      COMP_WORDS=("$1" "$2"); COMP_CWORD=1; COMP_LINE="$1 $2"; COMP_POINT=${#COMP_LINE}
      "$function" "$1" "$2" "$1" 2>/dev/null
      printf "%s\n" "${COMPREPLY[@]}"' bash "$1" "$2") | tr '\n' ' ' | sed 's/ $//'
  }
  expect "bash QUORAL dem" "$(bash_words QUORAL dem)" "DEMO.INI Demo-dir demo.txt"
  expect "bash quoral" "$(bash_words quoral '')" "$all_ini_first"
  expect "bash quoral-check --w" "$(bash_words quoral-check --w)" "--werror"
  expect "bash QUORAL-CHECK Z" "$(bash_words QUORAL-CHECK Z)" "zeta.INI"
  expect "bash QUORAL .h" "$(bash_words QUORAL .h)" ".hidden.ini"
else
  fail "bash-completion is not installed"
fi

# --- fish ---
if command -v fish >/dev/null 2>&1; then
  fish_words() {  # command line
    (cd "$files" && PATH=$root/destdir/usr/bin:$PATH HOME=$root/home \
      XDG_CONFIG_HOME=$root/home/config XDG_DATA_DIRS=$share \
      fish -c 'complete -C $argv[1]' "$1") | cut -f1 | tr '\n' ' ' | sed 's/ $//'
  }
  expect "fish QUORAL dem" "$(fish_words 'QUORAL dem')" "DEMO.INI Demo-dir/ demo.txt"
  expect "fish quoral" "$(fish_words 'quoral ')" "DEMO.INI other.ini zeta.INI alpha.txt Demo-dir/ demo.txt"
  expect "fish QUORAL-CHECK --w" "$(fish_words 'QUORAL-CHECK --w')" "--werror"
  expect "fish quoral-check Demo-dir/" "$(fish_words 'quoral-check Demo-dir/')" ""
else
  fail "fish is not installed"
fi

# --- zsh ---
if command -v zsh >/dev/null 2>&1; then
  bound=$(HOME=$root/home zsh -f -c '
    fpath=("$1" $fpath)
    autoload -U compinit && compinit -u -D
    print -r -- ${_comps[QUORAL]} ${_comps[quoral]} ${_comps[QUORAL-CHECK]} ${_comps[quoral-check]}
    print -r -- ${functions_source[_quoral]-$(whence -v _quoral)}' zsh "$share/zsh/vendor-completions")
  expect "zsh" "$(printf '%s' "$bound" | head -n 1)" "_quoral _quoral _quoral _quoral"
  case $bound in *"$share/zsh/vendor-completions/_quoral"*) ;; *) fail "zsh loads _quoral from elsewhere: $bound" ;; esac
else
  fail "zsh is not installed"
fi
echo "completions: ok"
