# The side-by-side chart of docs/performance.md, from the data pager_driver
# writes:  gnuplot -e "data='build-perf/perf'" -e "out='docs/performance-chart.png'" chart.gp
load data.'/chart-limit.gp'
set terminal pngcairo size 1400,620 font "DejaVu Sans,10"
set output out
set datafile missing "-"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set key top left
set grid ytics
set bmargin 8
set xtics noenhanced rotate by 30 right font ",9"
set multiplot layout 1,2 title "Tamrix beside less and vim -R, whole process in an 80 x 25 pseudo-terminal"
set title sprintf("Time on files of %s (log scale; bars at %g s or more did not finish)", big, limit)
set logscale y
set yrange [1e-5:100]
set ylabel "seconds"
set format y "%g"
plot data.'/chart-times.dat' using 2:xtic(1) title "Tamrix" lc rgb "#1f77b4", \
     '' using 3 title "less" lc rgb "#ff7f0e", \
     '' using 4 title "vim -R" lc rgb "#2ca02c", \
     limit notitle with lines dt 2 lc rgb "#888888"
unset logscale y
set title sprintf("Bytes sent to the terminal per key (files of %s)", big)
set yrange [0:*]
set ylabel "bytes"
plot data.'/chart-bytes.dat' using 2:xtic(1) title "Tamrix" lc rgb "#1f77b4", \
     '' using 3 title "less" lc rgb "#ff7f0e", \
     '' using 4 title "vim -R" lc rgb "#2ca02c"
unset multiplot
