# fish completion for QUORAL and QUORAL-CHECK (and their lower-case names).
#
# Command-file names are matched without regard to letter case, as QUORAL
# finds them: "dem" completes to DEMO.INI. Command files (.INI in any case)
# come first, then the other files and the directories.

# The names in the directory of the word being completed that begin with
# its last part, in any letter case, one a line; directories with a slash.
function __quoral_complete_files
    set -l word (commandline -ct)
    set -l dir ''
    set -l base $word
    if string match -q -- '*/*' $word
        set dir (string replace -r -- '[^/]*$' '' $word)
        set base (string replace -r -- '.*/' '' $word)
    end
    set -l from $dir
    test -n "$from"; or set from ./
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

for command in QUORAL quoral
    complete -c $command -f -k -a '(__quoral_complete_files)'
end
for command in QUORAL-CHECK quoral-check
    complete -c $command -f -k -a '(__quoral_complete_files)'
    complete -c $command -l werror -d 'Warnings are errors'
    complete -c $command -l help -d 'Show the usage'
    complete -c $command -l version -d 'Show the version'
end
