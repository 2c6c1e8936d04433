1e_10 1e_5 u. int y
:
NB. x u int y is the integral of u, without an error estimate: through the breakpoints y if that is
NB. a list, and otherwise over each of the boxes y.
try.
  if. 1 ~: #$ y do. x u. cuba y return. end.
  result =. x u. quadvav y
  if. 2 = 3!:0 result do. result else. {. result end.  NB. a message passes whole
catch.
  reason =. '|' -.~ ({.~ i.&(10 { a.)) 13!:12 ''  NB. the first line of J's message
  ('int: ' , reason) 13!:8 ] 13!:11 ''
end.
