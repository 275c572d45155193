" Vim file-type plugin for QUORAL command files: lines ended by CR LF as
" QUORAL reads them, remarks for comments, and QUORAL-CHECK for :make.
if exists('b:did_ftplugin')
  finish
endif
let b:did_ftplugin = 1

setlocal fileformats=dos,unix
setlocal comments=:.REM commentstring=.REM\ %s
compiler quoral

let b:undo_ftplugin = 'setlocal fileformats< comments< commentstring< makeprg< errorformat<'
