NB. Lorenz's convection model, its three variables plotted as they go.
NB.   durvo -p -n 401 lorenz.ijs | GNUTERM=dumb gnuplot
NB. That replays the stored frames, simulates the missing ones and draws them in the terminal. With
NB. a gnuplot that has windows, end the command with  | gnuplot -persist  instead.

sigma =: 10
rho =: 28
beta =: 8 % 3

T =: 0
S =: 1 1.5 1
X =: 0 { S
Y =: 1 { S
Z =: 2 { S
dSdT =: (sigma * Y - X) , ((X * rho - Z) - Y) , (X * Y) - beta * Z

OUT =: 'set style data lines' , (10 { a.) , 200 gnuplot S
T =: 10 <. T + 0.025
