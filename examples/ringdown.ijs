NB. The oscillator goes on from where it stopped, now with friction.
NB.   durvo -s oscillator.ijs && durvo ringdown.ijs

earlier =: > {. , 1!:0 'oscillator.ijs_*.trj'
friction =: 0.5

T =: 0
S =: loadtrj earlier
dSdT =: (1 { S) , - S +/ . * 1 , friction
energy =: -: +/ *: S
OUT =: 8j3 ": T , S , energy
T =: 10 <. T + 1
