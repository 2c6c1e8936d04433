1e_10 1e_5 u. quadvav y
:
NB. x u quadvav y integrates u from the first breakpoint of y to the last, through the others.
NB. The result is that of vadapt: the integral and its error estimate.
NB. u. looks its names up where the caller stands, so the locals here capture none.
try.
  real =. 1 4 8 64 128  NB. J's type codes
  numeric =. real , 16
  if. -. ((,2) -: $ x) *. (3!:0 x) e. real do.
    'x must be two real numbers, the absolute and the relative tolerance' 13!:8 ] 3
  end.
  if. -. (2 > #$ y) *. (0 < # y) *. (3!:0 y) e. numeric do.
    'y must be a list of one or more numbers' 13!:8 ] 3
  end.
  points =. , y
  if. 1 e. 128!:5 points do.
    'y must be numbers, not _.' 13!:8 ] 3
  end.

  NB. Complex breakpoints are the corners of a contour.
  if. +./ 0 ~: 11 o. points do. x (u.@:] vadapt ]) points return. end.

  points =. 9 o. points
  if. ({. points) = {: points do. (2 , $ u. {. points) $ 0 return. end.
  reversed =. ({. points) > {: points
  points =. |.^:reversed points
  if. 1 e. (}: points) >: }. points do. 'interval must be monotonic' return. end.

  NB. A substitution tx, with the derivative J, brings the range into _1 to 1 and weakens
  NB. singularities at its finite ends. xt takes the breakpoints the other way.
  a =. {. points
  b =. {: points
  hom =. *:@(7&o.)@%:@(_5&o.)@%:
  select. #. _ = | a , b
  case. 0 do.
    apb =. -: a + b
    bma =. (b - a) % 4
    NB. tx is apb + bma * t * 3 - *: t, but measured from the nearer end, lest it round onto that.
    inward =. bma * (*:@(1 - |)) * 2 + |
    tx =. ((a , b) {~ 0&<) + inward * 1 _1 {~ 0&<
    J =. (3 * bma) * 1 - *:
    NB. Rounding can take an end beyond 1, where the arcsine is complex.
    xt =. +:@(1&o.)@(%&3)@(_1&o.)@(_1 >. 1 <. (+: bma) %~ -&apb)
  case. 1 do.
    tx =. a + *:@(% <:)
    J =. (_2 * ]) % 3 ^~ <:
    xt =. hom@(-&a)
  case. 2 do.
    tx =. b - *:@(% >:)
    J =. (_2 * ]) % 3 ^~ >:
    xt =. -@hom@(b&-)
  case. 3 do.
    tx =. ] % 1 - *:
    J =. (1 + *:) % *:@(1 - *:)
    xt =. (7&o.)@-:@(_5&o.)@+:
  end.

  NB. Values of the wrong shape stay as they are, for vadapt to refuse.
  weigh =. *"1^:(#@[ = {:@$@])
  'integral error' =. x ((J@:[ weigh u.@:]) vadapt tx) xt points
  > (-^:reversed integral) ; error
catch.
  reason =. '|' -.~ ({.~ i.&(10 { a.)) 13!:12 ''  NB. the first line of J's message
  ('quadvav: ' , reason) 13!:8 ] 13!:11 ''
end.
