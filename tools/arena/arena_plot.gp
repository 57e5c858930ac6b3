# The computer's levels in the arena, from run_arena.py's data file: matches won and
# the median frames to win against each opponent, with the random keys' median against
# the idle ship for scale.
# gnuplot -e "data='...'; picture='...'; baseline=N" arena_plot.gp
set terminal pngcairo size 900,360 font ",10"
set output picture
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set grid ytics
set key outside bottom center horizontal
set xtics rotate by -30
set multiplot layout 1,2
set title "matches won (%)"
set yrange [0:105]
plot data using 2:xtic(1) title columnheader(2), '' using 3 title columnheader(3), '' using 4 title columnheader(4)
set title "median frames to win"
set yrange [0:baseline * 1.15 + 1]
set arrow 1 from graph 0, first baseline to graph 1, first baseline nohead dashtype 2 lw 1.5
set label 1 "random keys against idle" at graph 0.02, first baseline offset 0,-0.8
plot data using 5:xtic(1) title columnheader(5), '' using 6 title columnheader(6), '' using 7 title columnheader(7)
unset multiplot
