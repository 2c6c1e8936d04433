'vadapt: x must be given, the absolute and the relative tolerance' 13!:8 ] 3
:
NB. x (u vadapt v) y integrates  t u (v t)  along the path through the breakpoints y, with a
NB. globally adaptive Gauss-Kronrod (7,15) rule. u is called once in each pass, on the abscissae of
NB. all open sub-intervals. The result is the integral and its error estimate, which is negated
NB. where it misses the tolerance.
NB. u. and v. look their names up where the caller stands, so the locals here capture none.
try.
  real =. 1 4 8 64 128  NB. J's type codes
  numeric =. real , 16
  if. -. ((,2) -: $ x) *. (3!:0 x) e. real do.
    'x must be two real numbers, the absolute and the relative tolerance' 13!:8 ] 3
  end.
  if. -. (1 = #$ y) *. (1 < # y) *. (3!:0 y) e. numeric do.
    'y must be a list of two or more numbers' 13!:8 ] 3
  end.

  'atol rtol' =. x
  rtol =. (rtol > 0) * rtol >. 9!:18 ''
  atol =. atol >. 0
  if. 0 = atol + rtol do. 'atol rtol' =. 1e_10 1e_5 end.

  NB. The positive half of the rule, from the outermost node in; the weights end with that of 0.
  nodes =. 0.9914553711208126 0.9491079123427585 0.8648644233597691 0.7415311855993944
  nodes =. nodes , 0.5860872354676911 0.4058451513773972 0.2077849550078985
  kronrod =. 0.02293532201052922 0.06309209262997855 0.1047900103222502 0.1406532597155259
  kronrod =. kronrod , 0.1690047266392679 0.1903505780647854 0.2044329400752989 0.2094821410847278
  gauss =. 0 0.1294849661688697 0 0.2797053914892767 0 0.3818300505051189 0 0.4179591836734694
  nodes =. (- nodes) , 0 , |. nodes
  weights =. (, }.@|.)"1 kronrod ,: kronrod - gauss

  subs =. (}: y) ,: }. y  NB. the left ends and the right ends
  Iok =. 0  NB. the sum of Isubs over the sub-intervals that are done with
  estimated =. 0
  while. do.
    centre =. -: +/ subs
    halfh =. -: -~/ subs
    tr =. , centre + halfh */ nodes
    ar =. v. tr
    if. 1 e. (}. ar) -:"_1 }: ar do. break. end.

    values =. tr u. ar
    if. -. ((# tr) = {: $ values) *. (3!:0 values) e. numeric do.
      'u must give numbers, with one for each abscissa along the last axis' 13!:8 ] 3
    end.
    components =. }: $ values
    values =. (components , (# halfh) , 15) ($ ,) values

    NB. For each component and sub-interval, the Kronrod estimate and its excess over Gauss's.
    Isubs =. halfh *"1 weights (+/"1@:(*"1))"1 _ values
    'integral excess' =. Iok + +/"1 Isubs
    error =. | excess
    tol =. atol >. rtol * | integral
    estimated =. 1
    if. *./ , error <: tol do. break. end.

    NB. A sub-interval that meets its share of the tolerance in every component is done with.
    okint =. *./^:(# components) (| {: Isubs) <: tol */ | halfh
    Iok =. Iok + +/"1 okint #"1 Isubs
    left =. +/ -. okint
    if. (left = 0) +. 650 < 2 * left do. break. end.

    'lower middle upper' =. (-. okint) #"1 ({. subs) , centre ,: {: subs
    subs =. (lower , middle) ,: middle , upper
  end.

  if. -. estimated do.
    'the breakpoints y must lie far enough apart for their abscissae to differ' 13!:8 ] 3
  end.
  > integral ; error * _1 + 2 * tol > error
catch.
  reason =. '|' -.~ ({.~ i.&(10 { a.)) 13!:12 ''  NB. the first line of J's message
  ('vadapt: ' , reason) 13!:8 ] 13!:11 ''
end.
