# Win rates of the computer's levels against each opponent, from run_arena.py's data.
# gnuplot -e "data='...'; picture='...'" win_rates.gp
set terminal pngcairo size 720,360 font ",10"
set output picture
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set yrange [0:105]
set ylabel "matches won (%)"
set xlabel "opponent"
set key top right horizontal
set grid ytics
set title "The computer's levels in the arena"
plot data using 2:xtic(1) title columnheader(2), '' using 3 title columnheader(3), '' using 4 title columnheader(4)
