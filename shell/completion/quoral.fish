# fish completion for QUORAL, QUORAL-CHECK and QUORAL-SNAP (and their
# lower-case names).
#
# Command-file names are matched without regard to letter case, as QUORAL
# finds them: "dem" completes to DEMO.INI. Command files (.INI in any case)
# come first, then the other files and the directories.

# The word as typed ($argv[1]) as fish reads it: its quotes and
# backslashes taken away, as fish's own file completion takes them.
function __quoral_dequoted --argument-names word
    set -l out ''
    set -l quote ''
    set -l chars (string split -- '' $word)
    set -l i 1
    while test $i -le (count $chars)
        set -l c $chars[$i]
        set -l next ''
        test $i -lt (count $chars); and set next $chars[(math $i + 1)]
        if test "$c" = '\\'; and test -n "$next"; and begin
                test -z "$quote"; or contains -- $next $quote '\\'; or begin
                    test "$quote" = '"'; and test "$next" = '$'
                end
            end
            set out "$out$next"
            set i (math $i + 1)
        else if test -n "$quote"; and test "$c" = "$quote"
            set quote ''
        else if test -z "$quote"; and contains -- $c "'" '"'
            set quote $c
        else
            set out "$out$c"
        end
        set i (math $i + 1)
    end
    printf '%s\n' $out
end

# The names in the directory of the word being completed that begin with
# its last part, in any letter case, one a line; directories with a slash.
function __quoral_complete_files
    set -l word (__quoral_dequoted (commandline -ct))
    set -l dir ''
    set -l base $word
    if string match -q -- '*/*' $word
        set dir (string replace -r -- '[^/]*$' '' $word)
        set base (string replace -r -- '.*/' '' $word)
    end
    set -l from $dir
    test -n "$from"; or set from ./
    # A leading ~ or ~user names a home directory; the names keep it, as
    # fish's own file completion leaves it.
    if string match -q -- '~*' $dir
        set -l user (string replace -r -- '^~([^/]*)/.*' '$1' $dir)
        set -l home $HOME
        test -n "$user"; and set home (getent passwd -- $user 2>/dev/null | cut -d: -f6)
        test -n "$home"; and set from $home/(string replace -r -- '^[^/]*/' '' $dir)
    end
    set -l ini
    set -l rest
    set -l lower (string lower -- $base)
    for path in $from* $from.*
        set -l name (string replace -r -- '.*/' '' $path)
        contains -- $name . ..; and continue
        string match -q -- '.*' $name; and not string match -q -- '.*' $base; and continue
        string match -q -- "$lower*" (string lower -- $name); or continue
        if test -d $path
            set -a rest $dir$name/
        else if string match -qi -- '*.ini' $name
            set -a ini $dir$name
        else
            set -a rest $dir$name
        end
    end
    printf '%s\n' $ini $rest
end

# The key texts for QUORAL-SNAP's --keys that complete the word: its text
# up to its last open brace, then each key name (after a modifier, if one is
# typed) and the closing brace; a word with no open brace gets a new one.
# In fish an open brace starts a brace expansion, and fish would insert the
# closing one escaped, which leaves the line unfinished: the names come for
# a word in quotes ('{Ent) or with its brace escaped (\{Ent), not for a bare
# brace.
function __quoral_complete_keys
    set -l raw (string replace -r -- '^--keys=' '' (commandline -ct))
    set -l word (string unescape -- $raw 2>/dev/null); or set word $raw
    test "$word" = "$raw"; and string match -q -- '*{*' $raw; and return
    set -l head $word
    set -l open ''
    if string match -qr -- '\{[^}]*$' $word
        set head (string replace -r -- '\{[^{]*$' '' $word)
        set open (string replace -r -- '.*\{' '' $word)
    end
    set -l modifier (string match -ri -- '^(shift|ctrl|alt)\+' $open)[1]
    for key in Enter Esc Tab Backspace F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 Up Down Left Right Home End PgUp PgDn Ins Del
        printf '%s\n' "$head{$modifier$key}"
    end
    test -n "$modifier"; and return
    for modifier in Shift+ Ctrl+ Alt+
        printf '%s\n' "$head{$modifier"
    end
end

for command in QUORAL quoral
    complete -c $command -f -k -a '(__quoral_complete_files)'
    complete -c $command -l help -s h -d 'Show the usage'
    complete -c $command -l version -d 'Show the version'
end
for command in QUORAL-CHECK quoral-check
    complete -c $command -f -k -a '(__quoral_complete_files)'
    complete -c $command -l werror -d 'Warnings are errors'
    complete -c $command -l pc -d "Also the PC's limits"
    complete -c $command -l help -s h -d 'Show the usage'
    complete -c $command -l version -d 'Show the version'
end
for command in QUORAL-SNAP quoral-snap
    # After --veltis the words are VELTIS's own command line.
    complete -c $command -f -k -n 'not __fish_seen_argument -l veltis' -a '(__quoral_complete_files)'
    complete -c $command -f -n '__fish_seen_argument -l veltis'
    complete -c $command -n 'not __fish_seen_argument -l veltis' -l keys -x -k \
        -a '(__quoral_complete_keys)' -d 'The keys to type'
    complete -c $command -n 'not __fish_seen_argument -l veltis' -l format -x -k \
        -a 'text ansi svg html' -d 'The output format'
    complete -c $command -n 'not __fish_seen_argument -l veltis' -l trim -d 'Without trailing blanks'
    complete -c $command -n 'not __fish_seen_argument -l veltis' -l every-wait -d 'Every wait for a key'
    complete -c $command -n 'not __fish_seen_argument -l veltis' -l run-shell -d 'Run .SHELL commands'
    complete -c $command -n 'not __fish_seen_argument -l veltis' -l max-steps -x -d 'Stop a loop after N steps'
    complete -c $command -n 'not __fish_seen_argument -l veltis' -l veltis -d "Then VELTIS's notice"
    complete -c $command -n 'not __fish_seen_argument -l veltis' -l help -s h -d 'Show the usage'
    complete -c $command -n 'not __fish_seen_argument -l veltis' -l version -d 'Show the version'
end
