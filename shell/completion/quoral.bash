# bash completion for QUORAL and QUORAL-CHECK (and their lower-case names).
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

_quoral() {
  _quoral_dequote "${COMP_WORDS[COMP_CWORD]}"
  _quoral_files "$_quoral_word"
}

_quoral_check() {
  local word=${COMP_WORDS[COMP_CWORD]}
  if [[ $word == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '--werror --help --version' -- "$word")
  else
    _quoral_dequote "$word"
    _quoral_files "$_quoral_word"
  fi
}

complete -F _quoral QUORAL quoral
complete -F _quoral_check QUORAL-CHECK quoral-check
