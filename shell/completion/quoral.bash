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
  local -a ini=() rest=()
  local path name
  for path in "${dir:-./}"* "${dir:-./}".*; do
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

_quoral() {
  _quoral_files "${COMP_WORDS[COMP_CWORD]}"
}

_quoral_check() {
  local word=${COMP_WORDS[COMP_CWORD]}
  if [[ $word == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '--werror --help --version' -- "$word")
  else
    _quoral_files "$word"
  fi
}

complete -F _quoral QUORAL quoral
complete -F _quoral_check QUORAL-CHECK quoral-check
