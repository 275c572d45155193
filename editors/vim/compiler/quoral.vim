" Vim compiler file: QUORAL-CHECK, whose findings :make puts in the
" quickfix list ("menu.ini:12: error: ...").
if exists('current_compiler')
  finish
endif
let current_compiler = 'quoral'

if exists(':CompilerSet') != 2
  command -nargs=* CompilerSet setlocal <args>
endif

CompilerSet makeprg=QUORAL-CHECK\ %:S
CompilerSet errorformat=%f:%l:\ %trror:\ %m,%f:%l:\ %tarning:\ %m,%-G%.%#
