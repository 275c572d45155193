" Vim syntax file for QUORAL command files.
"
" A line whose first character is a dot is a command, chosen by its first
" four characters in any letter case (.MENU, .men and .Mennonite are one);
" every other line is text. .REM lines are remarks. The argument stands
" between (* and *); a line ending in & is joined with the next.

if exists('b:current_syntax')
  finish
endif
syntax case ignore

" A dot line of no command; the commands below take the lines they know.
syntax match quoralUnknown /^\..*/ contains=quoralArgument,quoralContinuation
syntax match quoralCommand /^\.\(cls\|end\|loc\|col\|pau\|she\|lau\)\S*/
      \ nextgroup=quoralRest
syntax match quoralRest /.*/ contained contains=quoralArgument,quoralContinuation

" Labels and the jumps to them: the name is what follows the first colon.
syntax match quoralJump /^\.\(lab\|got\|gob\)[^:]*/ nextgroup=quoralLabel
syntax match quoralLabel /:.*/ contained contains=quoralContinuation

" Menus: the option words anywhere on the line, then the keys before the
" argument's colon and the labels after it.
syntax match quoralMenu /^\.men\S*/ nextgroup=quoralMenuRest
syntax match quoralMenuRest /.*/ contained contains=quoralOption,quoralMenuArgument,quoralContinuation
syntax match quoralOption /border\|shadow\|center\|right\|endlevel/ contained
syntax region quoralMenuArgument matchgroup=quoralDelimiter start=/(\*/ end=/\*)/ end=/$/
      \ oneline contained contains=quoralKeys
syntax match quoralKeys /\%((\*\)\@<=[^:]*/ contained nextgroup=quoralMenuLabels
syntax match quoralMenuLabels /:\%([^*]\|\*\%()\)\@!\)*/ contained

syntax region quoralArgument matchgroup=quoralDelimiter start=/(\*/ end=/\*)/ end=/$/
      \ oneline contained

syntax match quoralContinuation /&$/
syntax match quoralRemark /^\.rem.*/

highlight default link quoralUnknown Error
highlight default link quoralCommand Statement
highlight default link quoralJump Statement
highlight default link quoralMenu Statement
highlight default link quoralLabel Identifier
highlight default link quoralMenuLabels Identifier
highlight default link quoralOption Type
highlight default link quoralKeys Constant
highlight default link quoralArgument String
highlight default link quoralDelimiter Delimiter
highlight default link quoralContinuation Special
highlight default link quoralRemark Comment

let b:current_syntax = 'quoral'
