# bash completion for QUORAL, QUORAL-CHECK and QUORAL-SNAP (and their
# lower-case names).
#
# Command-file names are matched without regard to letter case, as QUORAL
# finds them: "dem" completes to DEMO.INI. Command files (.INI in any case)
# come first, then the other files and the directories.

# Fills COMPREPLY with the names in the directory of the word $1 that begin
# with its last part, in any letter case.
_quoral_files() {
  local word=$1 dir='' base=$1
  if [[ $word == */* ]]; then
    dir=${word%/*}/
    base=${word##*/}
  fi
  # A leading ~ or ~user names a home directory; the names keep it, as
  # the shell's own file completion leaves it.
  local from=${dir:-./} user home
  if [[ $dir == \~* ]]; then
    user=${dir%%/*}
    user=${user#\~}
    if [[ -z $user ]]; then
      home=$HOME
    else
      home=$(getent passwd -- "$user" 2>/dev/null | cut -d: -f6)
    fi
    [[ -n $home ]] && from=$home/${dir#*/}
  fi
  local -a ini=() rest=()
  local path name
  for path in "$from"* "$from".*; do
    name=${path##*/}
    [[ -e $path || -L $path ]] || continue  # a pattern that matched nothing
    [[ $name == . || $name == .. ]] && continue
    [[ $name == .* && $base != .* ]] && continue  # hidden, unless asked for
    [[ ${name,,} == "${base,,}"* ]] || continue
    if [[ ! -d $path && ${name,,} == *.ini ]]; then
      ini+=("$dir$name")
    else
      rest+=("$dir$name")
    fi
  done
  COMPREPLY=("${ini[@]}" "${rest[@]}")
  # Names as file names (quoted, a slash after a directory), in this order.
  compopt -o filenames -o nosort 2>/dev/null
}

# The word as typed ($1) as the shell reads it, in the variable _quoral_word:
# its quotes and backslashes taken away, as the shell's own file completion
# takes them.
_quoral_dequote() {
  local word=$1 quote='' c i
  _quoral_word=''
  for ((i = 0; i < ${#word}; i++)); do
    c=${word:i:1}
    if [[ $quote == "'" ]]; then
      [[ $c == "'" ]] && quote='' || _quoral_word+=$c
    elif [[ $c == '\' && ( -z $quote || ${word:i+1:1} == [\"\\\$\`] ) ]]; then
      _quoral_word+=${word:i+1:1}
      ((i++))
    elif [[ $c == '"' ]]; then
      [[ $quote == '"' ]] && quote='' || quote='"'
    elif [[ -z $quote && $c == "'" ]]; then
      quote="'"
    else
      _quoral_word+=$c
    fi
  done
}

# The options that begin with the word $2, from the list $1.
_quoral_options() {
  mapfile -t COMPREPLY < <(compgen -W "$1" -- "$2")
}

_quoral() {
  _quoral_dequote "${COMP_WORDS[COMP_CWORD]}"
  _quoral_files "$_quoral_word"
}

_quoral_check() {
  local word=${COMP_WORDS[COMP_CWORD]}
  if [[ $word == -* ]]; then
    _quoral_options '--werror --pc --help -h --version' "$word"
  else
    _quoral_dequote "$word"
    _quoral_files "$_quoral_word"
  fi
}

# The names that QUORAL-SNAP's --keys takes between braces, spelt as its
# help spells them (it takes them in any letter case), and the modifiers.
_quoral_key_names='Enter Esc Tab Backspace F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 Up Down Left Right Home End PgUp PgDn Ins Del'
_quoral_key_modifiers='Shift+ Ctrl+ Alt+'

# Fills COMPREPLY with the key texts that complete the word $1: its text up
# to its last open brace, then a key name (after a modifier, if one is
# typed) and the closing brace; a word with no open brace gets a new one.
_quoral_keys() {
  local word=$1 head open
  if [[ $word == *\{* && ${word##*\{} != *\}* ]]; then
    head=${word%\{*}
    open=${word##*\{}
  else
    head=$word
    open=''
  fi
  local modifier='' name=$open key
  case ${open,,} in
    shift+* | ctrl+* | alt+*)
      modifier=${open%%+*}+
      name=${open#*+}
      ;;
  esac
  COMPREPLY=()
  for key in $_quoral_key_names; do
    [[ ${key,,} == "${name,,}"* ]] && COMPREPLY+=("$head{$modifier$key}")
  done
  if [[ -z $modifier ]]; then
    for key in $_quoral_key_modifiers; do
      [[ ${key,,} == "${name,,}"* ]] && COMPREPLY+=("$head{$key")
    done
  fi
  # More keys may follow in the same word.
  compopt -o nospace 2>/dev/null
}

_quoral_snap() {
  local word=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1]} i
  # After --veltis the words are VELTIS's own command line.
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == --veltis ]] && { COMPREPLY=(); return; }
  done
  # "--keys=TEXT": bash cuts the line at the "=", which is a word of its
  # own while nothing follows it; the candidates then replace it, so they
  # start with it.
  local lead=''
  if [[ $previous == = ]]; then
    previous=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $word == = ]]; then
    lead==
    word=''
  fi
  case $previous in
    --keys)
      _quoral_keys "$word"
      ;;
    --format)
      _quoral_options 'text ansi svg html' "$word"
      ;;
    --max-steps)
      COMPREPLY=()
      ;;
    *)
      lead=''
      ;;
  esac
  case $previous in
    --keys | --format | --max-steps)
      [[ -n $lead ]] && COMPREPLY=("${COMPREPLY[@]/#/$lead}")
      return
      ;;
  esac
  if [[ $word == -* ]]; then
    _quoral_options '--keys --format --trim --every-wait --run-shell --max-steps --veltis --help -h --version' "$word"
  else
    _quoral_dequote "$word"
    _quoral_files "$_quoral_word"
  fi
}

complete -F _quoral QUORAL quoral
complete -F _quoral_check QUORAL-CHECK quoral-check
complete -F _quoral_snap QUORAL-SNAP quoral-snap
