# quoral.fish: the shell integration of QUORAL, for fish.
#
# The launch command of a QUORAL command file leaves command lines for the
# shell that started the menu. Sourced into fish, this file defines a
# function `quoral` that runs QUORAL with the environment variable
# QUORAL_TYPEAHEAD naming a file in a private temporary directory, which
# QUORAL replaces with the queued lines, one a line. Once QUORAL has ended
# (exited: after a signal ended it, nothing runs), each line is
# shown after the prompt as if typed, entered in the history and run in
# fish itself, so that a queued `cd` changes the shell's own directory. The
# function returns QUORAL's exit code.
#
# To set it up, add this line to ~/.config/fish/config.fish (the path of a
# package install; a build installed elsewhere has it under its prefix):
#
#     source /usr/share/quoral/quoral.fish
#
# and start menus as `quoral`, with QUORAL's own arguments. The lines run
# inside the function, so a variable that one of them sets without -g is
# the function's own.

# Runs QUORAL and prints the lines it queued. QUORAL runs under a sh that
# outlives the break key: fish cancels a function whose command was ended
# by SIGINT, which would leave the hand-off file behind; so QUORAL's end by
# SIGINT reaches fish as exit code 130, as in bash and zsh.
function __quoral_run --argument-names file
    set -e argv[1]
    QUORAL_TYPEAHEAD=$file command sh -c 'trap : INT; "$@"' quoral QUORAL $argv
end

# One queued line as the prompt would show it typed: the prompt, the line.
function __quoral_show --argument-names line
    isatty stdout; or return 0
    functions -q fish_prompt; and fish_prompt
    printf '%s\n' $line
end

# One queued line into the history, as if typed. fish adds entries only
# through its history file: the session's own are saved first, the line is
# written after them, and the file is merged back into the session. A
# session without history (fish_history empty) gets none.
function __quoral_history_add --argument-names line
    set -q fish_history; or set -l fish_history fish
    test -n "$fish_history"; or return 0
    set -l data ~/.local/share
    set -q XDG_DATA_HOME; and test -n "$XDG_DATA_HOME"; and set data $XDG_DATA_HOME
    command mkdir -p -- $data/fish; or return 0
    builtin history save
    set -l when (command date +%s)
    # The file's form: the command with its backslashes doubled, the time.
    set -l cmd (string replace -a -- '\\' '\\\\' $line)
    printf '%s\n' "- cmd: $cmd" "  when: $when" >>$data/fish/$fish_history"_history"
    builtin history merge
end

function quoral --description 'Run QUORAL, then the command lines it launched, in this shell'
    set -l __quoral_tmp /tmp
    set -q TMPDIR; and test -n "$TMPDIR"; and set __quoral_tmp $TMPDIR
    # A private directory: QUORAL renames a file of its own over the
    # hand-off file, so that it holds every line or none.
    set -l __quoral_dir (command mktemp -d $__quoral_tmp/quoral.XXXXXXXXXX); or return 1
    set -l __quoral_file $__quoral_dir/lines
    if not true >$__quoral_file
        command rm -rf -- $__quoral_dir
        return 1
    end
    __quoral_run $__quoral_file $argv
    set -l __quoral_status $status
    set -l __quoral_lines
    # The lines only when QUORAL exited, not when a signal ended it.
    if test $__quoral_status -lt 128; and test -f $__quoral_file; and test -r $__quoral_file
        # Every line, empty ones and a last one without its newline included.
        set -l __quoral_text (command cat -- $__quoral_file | string collect)
        test -n "$__quoral_text"; and set __quoral_lines (string split -- \n $__quoral_text)
    end
    command rm -rf -- $__quoral_dir
    for __quoral_line in $__quoral_lines
        __quoral_show $__quoral_line
        # An empty command line, as typed at the prompt, leaves no history entry.
        test -n "$__quoral_line"; and __quoral_history_add $__quoral_line
        eval $__quoral_line
    end
    return $__quoral_status
end
