NB. The oscillator goes on from where it stopped, now with friction.
NB.   durvo -s oscillator.ijs && durvo ringdown.ijs
NB. The file that it starts from is not part of its digest. After editing the oscillator, delete the
NB. old trajectories of both, or this may start from a stale run, or resume one.

earlier =: > {. , 1!:0 'oscillator.ijs_*.trj'
friction =: 0.5

T =: 0
S =: loadtrj earlier
dSdT =: (1 { S) , - S +/ . * 1 , friction
energy =: -: +/ *: S
OUT =: 8j3 ": T , S , energy
T =: 10 <. T + 1
