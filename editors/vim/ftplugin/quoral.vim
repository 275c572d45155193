" Vim file-type plugin for QUORAL command files: remarks for comments, and
" QUORAL-CHECK for :make. (Vim keeps the CR LF line ends that QUORAL reads
" when it finds them in the file.)
if exists('b:did_ftplugin')
  finish
endif
let b:did_ftplugin = 1

setlocal comments=:.REM commentstring=.REM\ %s
compiler quoral

let b:undo_ftplugin = 'setlocal comments< commentstring< makeprg< errorformat<'
