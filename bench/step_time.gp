# Step time against object count, through the grid and walking every pair, from the
# numbers run_bench.py hands over: points (objects, grid, all pairs), scenes (objects,
# grid, all pairs, name); for each walk p and q of the fit t = p n (n - 1) / 2 + q n in
# microseconds a pair and an object, and the objects at the budget; budget (a tenth of a
# 70 Hz frame, microseconds), machine, outfile.
set terminal pngcairo size 860,560 font "sans,10"
set output outfile
set title "World step against the number of objects\n{/*0.8 ".machine."}"
set logscale xy
set xlabel "objects in the world"
set ylabel "world step (microseconds)"
set xrange [4:4096]
set yrange [0.1:*]
set grid xtics ytics mxtics mytics lc rgb "#dddddd"
set key top left
set arrow from grid_budget, graph 0 to grid_budget, first budget nohead dt 3 lc rgb "#3366cc"
set label sprintf("%.0f", grid_budget) at grid_budget, first budget offset 0.5,-1 tc rgb "#3366cc"
set arrow from all_pairs_budget, graph 0 to all_pairs_budget, first budget nohead dt 3 lc rgb "#cc6633"
set label sprintf("%.0f", all_pairs_budget) at all_pairs_budget, first budget offset -3.5,-1 tc rgb "#cc6633"
grid_fit(n) = grid_p * n * (n - 1) / 2 + grid_q * n
all_pairs_fit(n) = all_pairs_p * n * (n - 1) / 2 + all_pairs_q * n
plot budget title "a tenth of a 70 Hz frame" lc rgb "#cc3333" dt 2, \
     all_pairs_fit(x) title sprintf("every pair, fit: %.2f ns a pair + %.0f ns an object", all_pairs_p * 1000, all_pairs_q * 1000) lc rgb "#cc6633", \
     points using 1:3 with points pt 7 ps 1.3 lc rgb "#cc6633" title "every pair: N big rocks in the 640 x 480 field", \
     grid_fit(x) title sprintf("grid, fit: %.3f ns a pair + %.0f ns an object", grid_p * 1000, grid_q * 1000) lc rgb "#3366cc", \
     points using 1:2 with points pt 7 ps 1.3 lc rgb "#3366cc" title "grid: N big rocks in the 640 x 480 field", \
     scenes using 1:3 with points pt 4 ps 1.3 lc rgb "#cc6633" title "every pair: opening, battle, long fight", \
     scenes using 1:2 with points pt 5 ps 1.3 lc rgb "#339933" title "grid: opening, battle, long fight", \
     scenes using 1:2:4 with labels offset 0,-1.2 notitle
