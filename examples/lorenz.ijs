NB. Lorenz's convection model, its three variables plotted as they go.
NB.   durvo lorenz.ijs | gnuplot -persist

sigma =: 10
rho =: 28
beta =: 8 % 3

T =: 0
S =: 1 1.5 1
X =: 0 { S
Y =: 1 { S
Z =: 2 { S
dSdT =: (sigma * Y - X) , ((X * rho - Z) - Y) , (X * Y) - beta * Z

NB. Without the reset, gnuplot 5 would answer each replot by redrawing the data it already has.
OUT =: 'reset; set style data lines' , (10 { a.) , 200 gnuplot S
T =: 10 <. T + 0.025
