# quoral.sh: the shell integration of QUORAL, for bash and zsh.
#
# The launch command of a QUORAL command file leaves command lines for the
# shell that started the menu. Sourced into that shell, this file defines a
# function `quoral` that runs QUORAL with the environment variable
# QUORAL_TYPEAHEAD naming a file in a private temporary directory, which
# QUORAL replaces with the queued lines, one a line. Once QUORAL has ended,
# every line is shown after the prompt as if typed, entered in the shell's
# history and run in the shell itself, so that a queued `cd` changes the
# shell's own directory. The function returns QUORAL's exit code. (fish has
# its own file, quoral.fish.)
#
# To set it up, add this line to ~/.bashrc or ~/.zshrc (the path of a
# package install; a build installed elsewhere has it under its prefix):
#
#     . /usr/share/quoral/quoral.sh
#
# and start menus as `quoral`, with QUORAL's own arguments:
#
#     quoral MENU.INI
#
# The function takes the place of the program's lower-case name; QUORAL
# itself is found on PATH as usual.

# Runs QUORAL with a fresh hand-off file and appends the lines that it
# queued to the caller's array __quoral_lines. QUORAL replaces the file
# whole, by renaming a file of its own over it, so the file holds nothing
# or every line; the lines are taken only when QUORAL exited (a status
# below 128), not when a signal ended it. The file lives in a private
# directory, removed with whatever is in it on every way out: the break
# key ends QUORAL by SIGINT, and an interactive shell would then leave this
# function too unless SIGINT is trapped here.
function __quoral_run {
  if [ -n "${ZSH_VERSION-}" ]; then
    emulate -L zsh
    setopt local_traps
  fi
  local __quoral_dir __quoral_file __quoral_status __quoral_line __quoral_int_trap=''
  __quoral_dir=$(mktemp -d "${TMPDIR:-/tmp}/quoral.XXXXXXXXXX") || return 1
  __quoral_file=$__quoral_dir/lines
  if ! : >"$__quoral_file"; then
    rm -rf -- "$__quoral_dir"
    return 1
  fi
  [ -n "${BASH_VERSION-}" ] && __quoral_int_trap=$(trap -p INT)
  trap : INT
  QUORAL_TYPEAHEAD=$__quoral_file command QUORAL "$@"
  __quoral_status=$?
  if [ "$__quoral_status" -lt 128 ] && [ -f "$__quoral_file" ] && [ -r "$__quoral_file" ]; then
    while IFS= read -r __quoral_line || [ -n "$__quoral_line" ]; do
      __quoral_lines+=("$__quoral_line")
    done <"$__quoral_file"
  fi
  rm -rf -- "$__quoral_dir"
  if [ -n "${BASH_VERSION-}" ]; then
    if [ -n "$__quoral_int_trap" ]; then eval "$__quoral_int_trap"; else trap - INT; fi
  fi
  return "$__quoral_status"
}

# The number of a bash history listing line, "  123  text" or "  123* text".
function __quoral_history_number {
  local n=${1#"${1%%[0-9]*}"}
  printf '%s\n' "${n%%[!0-9]*}"
}

# bash drops the newest history entry at the first `history -s` of a command
# line, taking it for that `history -s` line itself. Here the newest entry is
# the line that ran quoral: it is entered once more before the queued lines,
# and taken out again when bash kept the original after all.
function __quoral_keep_bash_history {
  local __quoral_last __quoral_after __quoral_number
  __quoral_last=$(HISTTIMEFORMAT='' builtin history 1)
  [ -n "$__quoral_last" ] || return 0
  __quoral_number=$(__quoral_history_number "$__quoral_last")
  builtin history -s -- "${__quoral_last#*[0-9][ *] }"
  __quoral_after=$(__quoral_history_number "$(HISTTIMEFORMAT='' builtin history 1)")
  if [ "$__quoral_after" = "$((__quoral_number + 1))" ]; then
    builtin history -d "$__quoral_after"
  fi
}

# One queued line into the history, as if typed.
function __quoral_history_add {
  if [ -n "${ZSH_VERSION-}" ]; then
    print -sr -- "$1"
  else
    builtin history -s -- "$1"
  fi
}

# One queued line as the prompt would show it typed, on the terminal: the
# prompt, expanded as the shell expands it, then the line.
function __quoral_show {
  [ -t 1 ] || return 0
  local __quoral_prompt
  if [ -n "${ZSH_VERSION-}" ]; then
    __quoral_prompt=${(%)PS1}
  else
    __quoral_prompt=${PS1@P}
    __quoral_prompt=${__quoral_prompt//[$'\001\002']/}  # readline's markers of invisible text
  fi
  printf '%s%s\n' "$__quoral_prompt" "$1"
}

function quoral {
  local -a __quoral_lines
  local __quoral_status __quoral_line
  __quoral_lines=()
  __quoral_run "$@"
  __quoral_status=$?
  if [ -n "${BASH_VERSION-}" ] && [ "${#__quoral_lines[@]}" -gt 0 ]; then
    __quoral_keep_bash_history
  fi
  # The lines run here, in the calling shell, with its own options, and as
  # at the prompt they see no arguments of this function.
  set --
  for __quoral_line in "${__quoral_lines[@]}"; do
    __quoral_show "$__quoral_line"
    # An empty command line, as typed at the prompt, leaves no history entry.
    [ -n "$__quoral_line" ] && __quoral_history_add "$__quoral_line"
    eval "$__quoral_line"
  done
  return "$__quoral_status"
}
