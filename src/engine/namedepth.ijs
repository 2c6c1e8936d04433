NB. u namedepth y counts the levels of names in the atomic representation y: 0 if it has none, 1 if
NB. their definitions have none, and so on. It is _ where f. cannot be trusted to fill them in: f.
NB. looks the names of another locale up in this one, and a recursion has no end.
NB. u gives the representations of those words of a list that are defined names.

NB. A string in a boxed noun counts as a word, since the noun may serve as a gerund.
isOpenNoun =. (2 = #) *. (< , '0') -: {.
isString =. (2 = 3!:0) *. 2 > #@$
strings =. [: ,&.> (#~ isString@>)@:,
words =. [: ~. [: ; <@(strings`(0 $ ])@.isOpenNoun)@(<^:(0 = L.)) S: 1
isLocative =. ('_' = {:) +. (1 e. '__'&E.) +. e.&('u.' ; 'v.')@<

seen =. 0 $ a:
depth =. 0
while. do.
  level =. words y
  if. 1 e. isLocative@> level -. < '__:' do. _ return. end.
  y =. u. level
  if. 0 = # y do. depth return. end.
  depth =. depth + 1
  seen =. ~. seen , y
  if. depth > # seen do. _ return. end.
end.
