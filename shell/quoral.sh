# quoral.sh: the shell integration of QUORAL, for bash and zsh.
#
# The launch command of a QUORAL command file leaves command lines for the
# shell that started the menu. Sourced into that shell, this file defines a
# function `quoral` that runs QUORAL with the environment variable
# QUORAL_TYPEAHEAD naming a file in a private temporary directory, which
# QUORAL replaces with the queued lines, one a line. Once QUORAL has ended,
# at the shell's next prompt, every line runs in the shell itself as if
# typed there: shown after the prompt, entered in the history, run at the
# top level (not inside a function), so that a queued `cd` changes the
# shell's own directory and a queued variable stays set. (fish has its own
# file, quoral.fish.)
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
#
# A menu may be stopped (Ctrl+Z) and continued (fg) on the way: bash and
# zsh go on with a function whose command was stopped, so the function
# only starts QUORAL, and the shell's prompt hook (PROMPT_COMMAND in bash,
# precmd in zsh) takes the lines once QUORAL has ended, however long that
# takes. Each run has its own directory, removed on every way out: by the
# prompt hook after the end, and as the shell exits (a hang-up included)
# for a run that has not ended.

# The program that starts QUORAL for one run, written into the run's
# directory: it notes its process id, which QUORAL then has (it takes the
# program's place), so that the prompt hook can tell a run that is stopped
# from one that has ended. QUORAL is the shell's own child, so that a stop
# is the shell's to see as soon as QUORAL has given the terminal back.
__quoral_runner='#!/bin/sh
dir=${0%/*}
PATH=${PATH#"$dir:"}
echo "$$" >"$dir/pid" || exit 1
QUORAL_TYPEAHEAD=$dir/lines
export QUORAL_TYPEAHEAD
exec QUORAL "$@"
'

# The directory for temporary files: TMPDIR where it names one, else /tmp.
function __quoral_tmpdir {
  if [ -n "${TMPDIR-}" ] && [ -d "$TMPDIR" ]; then
    printf '%s\n' "${TMPDIR%/}"
  else
    printf '%s\n' /tmp
  fi
}

# A fresh private directory for one run, with its empty hand-off file and
# its runner; its path on standard output.
function __quoral_new_run {
  local __quoral_dir
  __quoral_dir=$(command mktemp -d "$(__quoral_tmpdir)/quoral.XXXXXXXXXX") || return 1
  if ! : >"$__quoral_dir/lines" ||
    ! printf '%s' "$__quoral_runner" >"$__quoral_dir/quoral" ||
    ! command chmod 700 "$__quoral_dir/quoral"; then
    command rm -rf -- "$__quoral_dir"
    return 1
  fi
  printf '%s\n' "$__quoral_dir"
}

# The state of a run's directory: "ended STATUS" once QUORAL has ended
# with the status that the function saw, "ended" where it ended unseen (the
# function had returned at a stop), "running" while it lives (stopped
# included), "gone" where it never started.
function __quoral_run_state {
  local __quoral_value=
  if [ -f "$1/status" ]; then
    IFS= read -r __quoral_value <"$1/status"
    printf 'ended %s\n' "${__quoral_value:-1}"
  elif [ -f "$1/pid" ] && IFS= read -r __quoral_value <"$1/pid" && [ -n "$__quoral_value" ]; then
    if kill -0 "$__quoral_value" 2>/dev/null; then
      printf 'running\n'
    else
      printf 'ended\n'
    fi
  else
    printf 'gone\n'
  fi
}

# Notes the status of a run that has ended, as its function saw it; a run
# that is only stopped is left as it is.
function __quoral_note_end {
  [ "$(__quoral_run_state "$1")" = running ] && return 0
  [ -d "$1" ] && echo "$2" >"$1/status"
}

# Takes every run that has ended out of __quoral_runs: appends the lines it
# queued to __quoral_ready (only when QUORAL exited, not when a signal ended
# it) and removes its directory; a run that is gone is removed too. QUORAL
# replaces the hand-off file whole, by renaming a file of its own over it,
# so the file holds nothing or every line; it does so at its launch, just
# before it exits, so that a run whose end the function did not see (it
# was stopped on the way) is taken by its file alone.
function __quoral_collect {
  local __quoral_dir __quoral_state __quoral_code __quoral_line
  local -a __quoral_left
  __quoral_left=()
  for __quoral_dir in "${__quoral_runs[@]}"; do
    __quoral_state=$(__quoral_run_state "$__quoral_dir")
    case $__quoral_state in
      running)
        __quoral_left+=("$__quoral_dir")
        continue
        ;;
      ended*)
        __quoral_code=${__quoral_state#ended}
        __quoral_code=${__quoral_code# }
        if { [ -z "$__quoral_code" ] || [ "$__quoral_code" -lt 128 ]; } 2>/dev/null &&
          [ -f "$__quoral_dir/lines" ] && [ -r "$__quoral_dir/lines" ]; then
          while IFS= read -r __quoral_line || [ -n "$__quoral_line" ]; do
            __quoral_ready+=("$__quoral_line")
          done <"$__quoral_dir/lines"
        fi
        ;;
    esac
    command rm -rf -- "$__quoral_dir"
  done
  __quoral_runs=("${__quoral_left[@]}")
}

# The number of a bash history listing line, "  123  text" or "  123* text".
function __quoral_history_number {
  local n=${1#"${1%%[0-9]*}"}
  printf '%s\n' "${n%%[!0-9]*}"
}

# bash drops the newest history entry at the first `history -s` of a command
# line, taking it for that `history -s` line itself. Here the newest entry is
# the line typed last: it is entered once more before the queued lines, and
# taken out again when bash kept the original after all.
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

# One queued line into the history, as if typed; an empty command line, as
# typed at the prompt, leaves no entry.
function __quoral_history_add {
  [ -n "$1" ] || return 0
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

# The commands that run the ready lines, one eval of each, as text for the
# caller to run at the top level: each line is shown, entered in the
# history, and run as typed, so that a `break` or a `return` there only
# fails as it would at the prompt, and the lines after it still run.
function __quoral_ready_code {
  local __quoral_line __quoral_word
  for __quoral_line in "${__quoral_ready[@]}"; do
    __quoral_word=$(printf '%q' "$__quoral_line")
    printf '__quoral_show %s; __quoral_history_add %s; eval %s\n' \
      "$__quoral_word" "$__quoral_word" "$__quoral_word"
  done
}

# bash's prompt hook, first in PROMPT_COMMAND: sets __quoral_code to the
# commands for the lines of the runs that have ended, which PROMPT_COMMAND
# then evaluates at the top level. It returns 0 when there is code to run,
# else the status it found, so that `__quoral_prompt && eval ...` leaves
# the last command's status as it was for the rest of the hook.
function __quoral_prompt {
  local __quoral_status=$?
  __quoral_code=
  __quoral_ready=()
  [ "${#__quoral_runs[@]}" -gt 0 ] || return "$__quoral_status"
  __quoral_collect
  [ "${#__quoral_ready[@]}" -gt 0 ] || return "$__quoral_status"
  __quoral_keep_bash_history
  __quoral_code=$(__quoral_ready_code)
  __quoral_ready=()
  return 0
}

# zsh's prompt hook: the lines of the runs that have ended go to the line
# editor, which takes each at its next prompt as if typed and runs it
# (__quoral_line_init). Without the line editor they run here, inside this
# function.
function __quoral_precmd {
  emulate -L zsh
  __quoral_ready=()
  (( ${#__quoral_runs[@]} )) || return 0
  __quoral_collect
  (( ${#__quoral_ready[@]} )) || return 0
  if [[ -o zle && -t 0 ]]; then
    __quoral_typed+=("${__quoral_ready[@]}")
  else
    local __quoral_line
    for __quoral_line in "${__quoral_ready[@]}"; do
      __quoral_show "$__quoral_line"
      __quoral_history_add "$__quoral_line"
      eval "$__quoral_line"
    done
  fi
  __quoral_ready=()
}

# The next queued line, typed for the user at the start of the prompt.
function __quoral_line_init {
  (( ${#__quoral_typed[@]} )) || return 0
  BUFFER=${__quoral_typed[1]}
  __quoral_typed=("${(@)__quoral_typed[2,-1]}")
  zle .accept-line
}

# As the shell exits, a hang-up included: the directories of the runs that
# have not ended, which no prompt will take.
function __quoral_exit {
  local __quoral_dir
  for __quoral_dir in "${__quoral_runs[@]}"; do
    command rm -rf -- "$__quoral_dir"
  done
  __quoral_runs=()
}

# bash's exit trap: this shell's own, or, where another was set, before it.
function __quoral_exit_trap {
  local __quoral_trap
  __quoral_trap=$(trap -p EXIT)
  case $__quoral_trap in
    *__quoral_exit*) return 0 ;;
    '') trap '__quoral_exit' EXIT ;;
    *)
      eval "__quoral_trap=${__quoral_trap#trap -- }"
      __quoral_trap=${__quoral_trap% EXIT}
      trap "__quoral_exit; $__quoral_trap" EXIT
      ;;
  esac
}

# The prompt hook and the exit hook in place, once; again where something
# has replaced them.
function __quoral_hook {
  if [ -n "${ZSH_VERSION-}" ]; then
    autoload -Uz add-zsh-hook add-zle-hook-widget
    add-zsh-hook precmd __quoral_precmd
    add-zsh-hook zshexit __quoral_exit
    add-zle-hook-widget line-init __quoral_line_init 2>/dev/null
    return 0
  fi
  __quoral_exit_trap
  local __quoral_entry='__quoral_prompt && eval "$__quoral_code"'
  case $(declare -p PROMPT_COMMAND 2>/dev/null) in
    'declare -a'*)
      case " ${PROMPT_COMMAND[*]} " in
        *"$__quoral_entry"*) ;;
        *) PROMPT_COMMAND=("$__quoral_entry" "${PROMPT_COMMAND[@]}") ;;
      esac
      ;;
    *)
      case ${PROMPT_COMMAND-} in
        *"$__quoral_entry"*) ;;
        '') PROMPT_COMMAND=$__quoral_entry ;;
        *) PROMPT_COMMAND=$__quoral_entry$'\n'$PROMPT_COMMAND ;;
      esac
      ;;
  esac
}

# The runs of this shell that have not ended yet, and the lines ready.
if [ -n "${ZSH_VERSION-}" ]; then
  typeset -ga __quoral_runs __quoral_ready __quoral_typed
else
  declare -ga __quoral_runs __quoral_ready 2>/dev/null || declare -a __quoral_runs __quoral_ready
  __quoral_code=
fi
__quoral_hook

# Starts QUORAL in a run of its own and returns its exit code, or 148
# where it was stopped. The job shows as `command quoral ...` in bash (the
# runner is entered for the name quoral in the shell's table of commands
# while it starts); zsh shows no text for a job stopped in a function.
# In a shell that shows no prompt (a script) or in a subshell, whose
# prompt hook is not the shell's, the lines run here. The break key ends
# QUORAL by SIGINT, and an interactive shell would then leave this
# function too unless SIGINT is trapped here.
function quoral {
  if [ -n "${ZSH_VERSION-}" ]; then
    setopt local_options local_traps
  fi
  local __quoral_dir __quoral_status __quoral_line __quoral_words= __quoral_int_trap=
  local __quoral_depth=${ZSH_SUBSHELL:-${BASH_SUBSHELL:-0}}
  __quoral_hook
  __quoral_dir=$(__quoral_new_run) || return 1
  __quoral_runs+=("$__quoral_dir")
  [ -n "${BASH_VERSION-}" ] && __quoral_int_trap=$(trap -p INT)
  trap : INT
  if [ -n "${ZSH_VERSION-}" ]; then
    hash quoral="$__quoral_dir/quoral"
    command quoral "$@"
    __quoral_status=$?
    unhash quoral
  else
    [ "$#" -eq 0 ] || __quoral_words=$(printf ' %q' "$@")
    builtin hash -p "$__quoral_dir/quoral" quoral
    eval "command quoral$__quoral_words"
    __quoral_status=$?
    builtin hash -d quoral 2>/dev/null
    if [ -n "$__quoral_int_trap" ]; then eval "$__quoral_int_trap"; else trap - INT; fi
  fi
  # zsh goes on with a function stopped on the way in a copy of itself, a
  # subshell, once it is continued, where the status is that of the stop:
  # the shell's own prompt hook takes the lines by the file alone.
  if [ -n "${ZSH_VERSION-}" ] && [ "${ZSH_SUBSHELL:-0}" != "$__quoral_depth" ]; then
    return "$__quoral_status"
  fi
  __quoral_note_end "$__quoral_dir" "$__quoral_status"
  case $-:$__quoral_depth in
    *i*:0) ;;
    *)
      __quoral_ready=()
      __quoral_collect
      set --
      for __quoral_line in "${__quoral_ready[@]}"; do
        __quoral_history_add "$__quoral_line"
        eval "$__quoral_line"
      done
      __quoral_ready=()
      ;;
  esac
  return "$__quoral_status"
}
