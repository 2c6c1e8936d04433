NB. Robertson's stiff kinetics: A -> B, B + C -> A + C, 2B -> B + C.
NB.   durvo robertson.ijs

NB. There is never more than 4e_5 of B, and the absolute tolerance is 1e_5. Left as it is, B drowns
NB. in the error and A goes negative, with no complaint. So the state holds B in units of 1e_5.
unit =: 1 1e_5 1

T =: 0
S =: 1 0 0
c =: unit * S
rates =: 0.04 1e4 3e7 * (0 { c) , (*/ 1 2 { c) , *: 1 { c
stoichiometry =: 3 3 $ _1 1 0  1 _1 _1  0 0 1
dSdT =: (stoichiometry +/ . * rates) % unit
OUT =: ": T , c
T =: 40000 <. 0.4 >. 10 * T
