# quoral.fish: the shell integration of QUORAL, for fish.
#
# The launch command of a QUORAL command file leaves command lines for the
# shell that started the menu. Sourced into fish, this file defines a
# function `quoral` that runs QUORAL with the environment variable
# QUORAL_TYPEAHEAD naming a file in a private temporary directory, which
# QUORAL replaces with the queued lines, one a line. Once QUORAL has ended
# (exited: after a signal ended it, nothing runs), at fish's next prompt,
# each line is shown after the prompt as if typed, entered in the history
# and run in fish itself, so that a queued `cd` changes the shell's own
# directory. The function returns QUORAL's exit code.
#
# To set it up, add this line to ~/.config/fish/config.fish (the path of a
# package install; a build installed elsewhere has it under its prefix):
#
#     source /usr/share/quoral/quoral.fish
#
# and start menus as `quoral`, with QUORAL's own arguments. The lines run
# in the handler of fish's prompt event, a function: a variable that one
# of them sets without -g is the handler's own, and a `return` there ends
# the lines of that run.
#
# A menu may be stopped (Ctrl+Z) and continued (fg) on the way: fish goes
# on with a function whose command was stopped, so the function only
# starts QUORAL, and the prompt event takes the lines once QUORAL has
# ended. Each run has its own directory, removed on every way out: at the
# prompt after the end, and as fish exits (a hang-up included) for a run
# that has not ended.

# The program that starts QUORAL for one run, written into the run's
# directory, the same as for bash and zsh (see quoral.sh): it notes its
# process id, which QUORAL then has, as it takes the program's place.
set -g __quoral_runner '#!/bin/sh' \
    'dir=${0%/*}' \
    'PATH=${PATH#"$dir:"}' \
    'echo "$$" >"$dir/pid" || exit 1' \
    'QUORAL_TYPEAHEAD=$dir/lines' \
    'export QUORAL_TYPEAHEAD' \
    'exec QUORAL "$@"'

# The runs of this shell that have not ended yet, and the lines ready.
set -q __quoral_runs; or set -g __quoral_runs
set -g __quoral_ready

# The directory for temporary files: TMPDIR where it names one, else /tmp.
function __quoral_tmpdir
    if set -q TMPDIR; and test -n "$TMPDIR"; and test -d "$TMPDIR"
        string replace -r '/+$' '' -- $TMPDIR
    else
        echo /tmp
    end
end

# A fresh private directory for one run, with its empty hand-off file and
# its runner.
function __quoral_new_run
    set -l dir (command mktemp -d (__quoral_tmpdir)/quoral.XXXXXXXXXX); or return 1
    if not true >$dir/lines; or not printf '%s\n' $__quoral_runner >$dir/quoral; or not command chmod 700 $dir/quoral
        command rm -rf -- $dir
        return 1
    end
    echo $dir
end

# "ended STATUS" once QUORAL has ended with the status that the function
# saw, "ended" where it ended unseen (the function had returned at a stop),
# "running" while it lives (stopped included), "gone" where it never
# started.
function __quoral_run_state --argument-names dir
    if test -f $dir/status
        read -l value <$dir/status
        test -n "$value"; or set value 1
        echo "ended $value"
    else if test -f $dir/pid; and read -l pid <$dir/pid; and test -n "$pid"
        if command kill -0 $pid 2>/dev/null
            echo running
        else
            echo ended
        end
    else
        echo gone
    end
end

# Notes the status of a run that has ended, as its function saw it; a run
# that is only stopped is left as it is.
function __quoral_note_end --argument-names dir code
    test (__quoral_run_state $dir) = running; and return 0
    test -d $dir; and echo $code >$dir/status
end

# Takes every run that has ended out of __quoral_runs: appends the lines it
# queued to __quoral_ready (only when QUORAL exited, not when a signal ended
# it) and removes its directory; a run that is gone is removed too.
function __quoral_collect
    set -l left
    for dir in $__quoral_runs
        set -l state (__quoral_run_state $dir)
        if test "$state" = running
            set -a left $dir
            continue
        end
        # A run whose end was not seen is taken by its file alone: QUORAL
        # writes it at its launch, just before it exits.
        set -l code (string replace -r '^ended ?' '' -- $state)
        if string match -q 'ended*' -- $state; and begin
                test -z "$code"; or test "$code" -lt 128
            end; and test -f $dir/lines; and test -r $dir/lines
            # Every line, empty ones and a last one without its newline included.
            set -l text (command cat -- $dir/lines | string collect)
            test -n "$text"; and set -g -a __quoral_ready (string split -- \n $text)
        end
        command rm -rf -- $dir
    end
    set -g __quoral_runs $left
end

# One queued line as the prompt would show it typed: the prompt, the line.
function __quoral_show --argument-names line
    isatty stdout; or return 0
    functions -q fish_prompt; and fish_prompt
    printf '%s\n' $line
end

# The history file that the session reads, or nothing for a session
# without history (fish_history empty).
function __quoral_history_file
    set -q fish_history; or set -l fish_history fish
    test -n "$fish_history"; or return 0
    set -l data ~/.local/share
    set -q XDG_DATA_HOME; and test -n "$XDG_DATA_HOME"; and set data $XDG_DATA_HOME
    command mkdir -p -- $data/fish; or return 0
    echo $data/fish/$fish_history"_history"
end

# One queued line into the history file, as if typed: the command with its
# backslashes doubled, the time.
function __quoral_history_write --argument-names file line
    set -l cmd (string replace -a -- '\\' '\\\\' $line)
    printf '%s\n' "- cmd: $cmd" "  when: "(command date +%s) >>$file
end

# fish takes the history file into the session only where the clock's
# second has moved past its last merge (or the session's start): a merge
# within that second takes nothing. So the merge waits for the next second
# where it must, at most a second, and only just after a start or a merge.
# fish reads the clock a tick coarser than date does (some milliseconds
# behind it), so a second counts as begun 50 ms after date shows it.
set -g __quoral_merged_at (command date +%s)
function __quoral_history_merge
    while test (math "floor(("(command date +%s%N)" - 50000000) / 1000000000)") -le $__quoral_merged_at
        command sleep 0.05
    end
    builtin history merge
    set -g __quoral_merged_at (command date +%s)
end

# Runs the lines of the runs that have ended, each shown and entered in the
# history as if typed. fish adds entries only through its history file: the
# session's own are saved first, the lines written after them, and the file
# merged back into the session once.
function __quoral_run_ready
    set -q __quoral_runs[1]; or return 0
    set -g __quoral_ready
    __quoral_collect
    set -l lines $__quoral_ready
    set -g __quoral_ready
    set -q lines[1]; or return 0
    set -l history_file (__quoral_history_file)
    test -n "$history_file"; and builtin history save
    for __quoral_line in $lines
        __quoral_show $__quoral_line
        # An empty command line, as typed at the prompt, leaves no history entry.
        test -n "$__quoral_line" -a -n "$history_file"
        and __quoral_history_write $history_file $__quoral_line
        eval $__quoral_line
    end
    test -n "$history_file"; and __quoral_history_merge
end

# As fish exits, a hang-up included: the directories of the runs that have
# not ended, which no prompt will take.
function __quoral_exit --on-event fish_exit
    for dir in $__quoral_runs
        command rm -rf -- $dir
    end
    set -g __quoral_runs
end

function __quoral_prompt --on-event fish_prompt
    set -l last $status
    __quoral_run_ready
    return $last
end

# Starts QUORAL in a run of its own and returns its exit code, or 0 where
# it was stopped (fish goes on with the function then). In a fish
# that shows no prompt (a script), the lines run here.
function quoral --description 'Run QUORAL, then the command lines it launched, in this shell'
    set -l __quoral_dir (__quoral_new_run); or return 1
    set -g -a __quoral_runs $__quoral_dir
    # The runner found as quoral for this command alone, so that the job
    # shows as `command quoral ...`.
    begin
        set -lx PATH $__quoral_dir $PATH
        eval command quoral (string escape -- $argv)
    end
    set -l __quoral_status $status
    __quoral_note_end $__quoral_dir $__quoral_status
    status is-interactive; or __quoral_run_ready
    return $__quoral_status
end
