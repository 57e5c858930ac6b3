# Step time against object count, from the numbers run_bench.py hands over:
# points, scenes (data files); p and q of the fit t = p n (n - 1) / 2 + q n, in
# microseconds a pair and an object; budget (a tenth of a 70 Hz frame, microseconds),
# nbudget, machine, outfile.
set terminal pngcairo size 800,520 font "sans,10"
set output outfile
set title "World step against the number of objects\n{/*0.8 ".machine."}"
set logscale xy
set xlabel "objects in the world"
set ylabel "world step (microseconds)"
set xrange [4:4096]
set yrange [0.1:*]
set grid xtics ytics mxtics mytics lc rgb "#dddddd"
set key top left
set arrow from nbudget, graph 0 to nbudget, first budget nohead dt 3 lc rgb "#cc3333"
set label sprintf("%.0f objects", nbudget) at nbudget, first budget offset 1,-1 tc rgb "#cc3333"
fit_line(n) = p * n * (n - 1) / 2 + q * n
plot budget title "a tenth of a 70 Hz frame" lc rgb "#cc3333" dt 2, \
     fit_line(x) title sprintf("fit: %.2f ns a pair + %.0f ns an object", p * 1000, q * 1000) lc rgb "#3366cc", \
     points using 1:2 with points pt 7 ps 1.3 lc rgb "#3366cc" title "N rocks spread over the world", \
     scenes using 1:2 with points pt 5 ps 1.3 lc rgb "#339933" title "opening and busy battle", \
     scenes using 1:2:3 with labels offset 0,1 notitle
