NB. The Swift-Hohenberg equation grows stripes out of noise. Each frame is a grey picture.
NB.   durvo -s stripes.ijs && durvo -p -j 11 -c 10 stripes.ijs > stripes.pgm

drive =: 0.3
laplacian =: (1&|. + _1&|. + 1&|."1 + _1&|."1) - 4&*
select =: laplacian + 0.5&*  NB. its zero chooses the wavelength

T =: 0
S =: 0.1 * _1 + +: ?. 64 64 $ 0
dSdT =: ((drive - *: S) * S) - 4 * select select S
OUT =: pnmplot 0 >. 1 <. 0.5 + 0.7 * 256 256 rasterplot S
T =: 100 <. T + 10
