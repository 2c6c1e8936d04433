NB. A square plate cools by radiation towards a cold one that faces it, one side's length away.
NB. Temperatures are in units of the plate's Debye temperature.
NB.   durvo cooling.ijs

NB. The share of the radiation that arrives: an integral over both plates. memo keeps the result in
NB. ./durvo.cache, where later runs find it.
kernel =: 1p_1 % *:@:(1 + +/@:*:@:(2&{. - 2&}.))
viewFactor =: {. kernel cuba memo 4 2 $ 0 1

NB. Planck's spectrum over all frequencies, and the emissivity 0.9 cos(angle) over all directions.
planck =: {. (^&3 % <:@^) quadvav 0 _
emissivity =: {. 1e_8 1e_8 ((1.8 * (1 o. [) * *:@]) vadapt (2&o.)) 0 0.5p1

T =: 0
S =: 1
capacity =: 9 * (S ^ 3) * (^&4 * ^ % *:@<:@^) int 0 , % S
dSdT =: - viewFactor * emissivity * planck * (S ^ 4) % capacity
OUT =: 9j4 ": T , S , capacity , viewFactor
T =: 20 <. T + 4
