# SPDX-License-Identifier: MIT
# Completion of zorvane's arguments in fish: the options, the commands for scripts and
# their options, the --to types, and files of the types Zorvane reads (with folders).

function __zorvane_pictures
    set -l token (commandline -ct)
    for f in $token*
        if test -d $f
            echo $f/
        else if string match -qir '\.(bmp|tga|bsv|png|gif|pcx)$' -- $f
            echo $f
        end
    end
end

complete -c zorvane -f
complete -c zorvane -n __fish_use_subcommand -l window -d 'Open a window'
complete -c zorvane -n __fish_use_subcommand -l terminal -d 'Keep to the terminal'
complete -c zorvane -n __fish_use_subcommand -s h -l help -d 'Show the usage'
complete -c zorvane -n __fish_use_subcommand -l version -d 'Show the version'
complete -c zorvane -n __fish_use_subcommand -a info -d 'Describe picture files'
complete -c zorvane -n __fish_use_subcommand -a convert -d 'Convert picture files'
complete -c zorvane -n __fish_use_subcommand -a '(__zorvane_pictures)'

complete -c zorvane -n '__fish_seen_subcommand_from info' -l json -d 'One JSON object per file'
complete -c zorvane -n '__fish_seen_subcommand_from info convert' -a '(__zorvane_pictures)'
complete -c zorvane -n '__fish_seen_subcommand_from convert' -l to -x -a 'bmp tga bsv png gif pcx' -d 'Type to write'
complete -c zorvane -n '__fish_seen_subcommand_from convert' -l gray -d 'Write the gray-scale copy'
complete -c zorvane -n '__fish_seen_subcommand_from convert' -l scale -x -a '1 2 4 8 16' -d 'Reduce by this factor'
complete -c zorvane -n '__fish_seen_subcommand_from convert' -l out -x -a '(__fish_complete_directories)' -d 'Write into this folder'
complete -c zorvane -n '__fish_seen_subcommand_from convert' -s j -x -d 'Number of workers'
