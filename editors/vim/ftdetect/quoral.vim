" QUORAL command files are told by their content: the name QUORAL.INI and
" other .INI names belong to other file types, so a file one of whose first
" lines starts with a dot command is a command file.
function! s:QuoralDetect() abort
  if index(['', 'dosini', 'conf', 'text'], &filetype) < 0
    return
  endif
  for l:line in getline(1, 20)
    if l:line =~? '^\.\(cls\|end\|rem\|lab\|got\|gob\|loc\|col\|pau\|she\|lau\|men\)'
      setlocal filetype=quoral
      return
    endif
  endfor
endfunction

autocmd BufNewFile,BufRead * call s:QuoralDetect()
