NB. A harmonic oscillator, x'' = -x. Prints the time, the position and the velocity.
NB.   durvo oscillator.ijs

T =: 0
S =: 1 0
dSdT =: (1 { S) , - 0 { S
OUT =: 8j3 ": T , S
T =: 3 <. T + 0.5
