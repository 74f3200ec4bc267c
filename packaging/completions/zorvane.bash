# SPDX-License-Identifier: MIT
# Completion of zorvane's arguments in bash: the options, the commands for scripts and
# their options, the --to types, and files of the types Zorvane reads (with folders).

_zorvane_types="bmp tga bsv png gif pcx"

# The files Zorvane reads, in any letter case, and folders to reach more.
_zorvane_pictures() {
  local cur=$1 IFS=$'\n' f
  COMPREPLY=()
  for f in $(compgen -d -- "$cur"); do COMPREPLY+=("$f"); done
  for f in $(compgen -f -- "$cur"); do
    [ -d "$f" ] && continue
    case ${f,,} in
      *.bmp | *.tga | *.bsv | *.png | *.gif | *.pcx) COMPREPLY+=("$f") ;;
    esac
  done
  # Names as file names: quoted where needed, a folder marked by its slash.
  compopt -o filenames 2>/dev/null
}

_zorvane() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local command=${COMP_WORDS[1]}
  if [ "$COMP_CWORD" -eq 1 ]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W "--window --terminal --help -h --version" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "info convert" -- "$cur"))
      local words=("${COMPREPLY[@]}")
      _zorvane_pictures "$cur"
      COMPREPLY+=("${words[@]}")
    fi
    return
  fi
  case $command in
    info)
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--json --help" -- "$cur"))
      else
        _zorvane_pictures "$cur"
      fi
      ;;
    convert)
      case $prev in
        --to) COMPREPLY=($(compgen -W "$_zorvane_types" -- "$cur")); return ;;
        --scale) COMPREPLY=($(compgen -W "1 2 4 8 16" -- "$cur")); return ;;
        --out) COMPREPLY=($(compgen -d -- "$cur")); compopt -o filenames 2>/dev/null; return ;;
        -j) COMPREPLY=($(compgen -W "1 2 4 8" -- "$cur")); return ;;
      esac
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--to --gray --scale --out -j --help" -- "$cur"))
      else
        _zorvane_pictures "$cur"
      fi
      ;;
    *)
      COMPREPLY=($(compgen -W "--window --terminal --help -h --version" -- "$cur"))
      [[ $cur == -* ]] || _zorvane_pictures "$cur"
      ;;
  esac
}
complete -F _zorvane zorvane
