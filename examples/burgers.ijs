NB. Burgers' equation, u_t = nu u_xx - u u_x, on a ring, with derivatives taken in Fourier space.
NB. A sine wave steepens into a shock. Prints the time and the amplitudes of the first harmonics.
NB.   durvo burgers.ijs

n =: 128
nu =: 0.05
ik =: j. i. 1 + n % 2

T =: 0
S =: 1 o. 2p1 * n %~ i. n
spectrum =: (nu * (*: ik) * fftr2c S) - ik * fftr2c -: *: S
dSdT =: (n fftc2r spectrum) % n
amplitudes =: (2 % n) * | 1 2 3 4 { fft S
OUT =: 8j3 ": T , amplitudes
T =: 2 <. T + 0.25
