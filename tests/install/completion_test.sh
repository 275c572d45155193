#!/bin/sh
# The completions as installed, loaded by each shell from where it looks:
# bash through bash-completion's loader, fish from its vendor directory (both
# asked for the candidates of a word), zsh through compinit (the commands
# bound to the function, then asked for the candidates of a word). Command-file
# names match in any letter case, .INI files first; the options of
# QUORAL-CHECK and QUORAL-SNAP, and the key names of QUORAL-SNAP's --keys.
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
  expect "bash quoral-check --p" "$(bash_words quoral-check --p)" "--pc"
  expect "bash QUORAL-SNAP --" "$(bash_words QUORAL-SNAP --)" \
    "--keys --format --trim --every-wait --run-shell --max-steps --veltis --help --version"
  expect "bash quoral-snap oth" "$(bash_words quoral-snap oth)" "other.ini"
  bash_after() {  # command option word
    (cd "$files" && XDG_DATA_DIRS=$share bash --norc --noprofile -c '
      . /usr/share/bash-completion/bash_completion
      __load_completion "$1" || exit 1
      function=$(complete -p "$1" | sed -n "s/.*-F \([^ ]*\).*/\1/p")
      COMP_WORDS=("$1" "$2" "$3"); COMP_CWORD=2; COMP_LINE="$1 $2 $3"; COMP_POINT=${#COMP_LINE}
      "$function" "$1" "$3" "$2" 2>/dev/null
      printf "%s\n" "${COMPREPLY[@]}"' bash "$1" "$2" "$3") | tr '\n' ' ' | sed 's/ $//'
  }
  expect "bash quoral-snap --format s" "$(bash_after quoral-snap --format s)" "svg"
  expect "bash QUORAL-SNAP --keys a{E" "$(bash_after QUORAL-SNAP --keys 'a{E')" "a{Enter} a{Esc} a{End}"
  expect "bash QUORAL-SNAP --keys {ctrl+f1" "$(bash_after QUORAL-SNAP --keys '{ctrl+f1')" \
    "{ctrl+F1} {ctrl+F10} {ctrl+F11} {ctrl+F12}"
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
  expect "fish quoral-check --p" "$(fish_words 'quoral-check --p')" "--pc"
  expect "fish QUORAL-SNAP --format " "$(fish_words 'QUORAL-SNAP --format ')" "text ansi svg html"
  # In quotes: a bare brace starts a brace expansion in fish.
  expect "fish quoral-snap --keys 'a{E" "$(fish_words "quoral-snap --keys 'a{E")" "a{Enter} a{Esc} a{End}"
  expect "fish quoral-snap --keys a{E" "$(fish_words 'quoral-snap --keys a{E')" ""
  expect "fish quoral-snap --t" "$(fish_words 'quoral-snap --t')" "--trim"
  expect "fish QUORAL-SNAP --veltis " "$(fish_words 'QUORAL-SNAP --veltis ')" ""
else
  fail "fish is not installed"
fi

# --- zsh ---
if command -v zsh >/dev/null 2>&1; then
  bound=$(HOME=$root/home zsh -f -c '
    fpath=("$1" $fpath)
    autoload -U compinit && compinit -u -D
    print -r -- ${_comps[QUORAL]} ${_comps[quoral]} ${_comps[QUORAL-CHECK]} ${_comps[quoral-check]} \
      ${_comps[QUORAL-SNAP]} ${_comps[quoral-snap]}
    print -r -- ${functions_source[_quoral]-$(whence -v _quoral)}' zsh "$share/zsh/vendor-completions")
  expect "zsh" "$(printf '%s' "$bound" | head -n 1)" "_quoral _quoral _quoral _quoral _quoral _quoral"
  case $bound in *"$share/zsh/vendor-completions/_quoral"*) ;; *) fail "zsh loads _quoral from elsewhere: $bound" ;; esac
else
  fail "zsh is not installed"
fi
echo "completions: ok"
