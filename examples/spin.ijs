NB. A magnetic moment of unit length precesses and relaxes in a field along z (Landau-Lifshitz).
NB.   durvo spin.ijs
NB.   durvo -p -o FIELD -n 1 spin.ijs > dipole.pgm

cross =: (1&|.@[ * _1&|.@]) - _1&|.@[ * 1&|.@]
H =: 0 0 1
damping =: 0.2

T =: 0
S =: 1 0 _1
S =: S % %: +/ *: S  NB. the correction: integration errors must not change the length
dSdT =: - (S cross H) + damping * S cross S cross H
OUT =: 8j3 ": T , S

NB. The moment's own field in the plane y = 0. Only its direction is drawn.
points =: ,"0/~ 31.5 -~ i. 64
normalise =: (% +/&.:*:)"1
m =: 0 2 { S
radial =: normalise points
B =: (3 * radial * radial +/ . * m) -"1 m
FIELD =: pnmplot 0 >. 1 <. 0.5 + 4 * 0.5 -~ 320 320 rasterplot 4 * normalise B

T =: 20 <. T + 2
